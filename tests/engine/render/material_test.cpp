/*
 * Checks how materials store their properties and how renderers share or copy materials. A
 * renderer's slot starts out shared, and its first material() call swaps in a private copy; the
 * tests compare pointers and write through one side to show that the other keeps its values. The
 * order of calls matters there, since material() changes what sharedMaterial() returns afterwards.
 * Renderer visibility and the engine's sky are covered at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sky.h"

using namespace eng;

TEST(Material, MissingPropertiesReadAsTheirFallbacks) {
  Material m("Block", "Peel");
  EXPECT_FALSE(m.HasFloat("_BlendAmount"));
  EXPECT_EQ(m.GetFloat("_BlendAmount"), 0);
  EXPECT_EQ(m.GetFloat("_BlendAmount", 2.5f), 2.5f);
  EXPECT_EQ(m.GetVector("_Tiling"), Vec4(0, 0, 0, 0));
  // An unset colour reads as opaque white, unlike the zeros an unset float or vector gives.
  EXPECT_EQ(m.color(), (Color{1, 1, 1, 1}));
  EXPECT_TRUE(m.GetTexture("_MainTex").empty());

  m.SetFloat("_BlendAmount", 0.25f);
  m.SetVector("_Tiling", {0.6f, 2, 0, 0});
  // Without a name the colour is stored under _Color, the name the check below reads it by.
  m.SetColor(Color{1, 0, 0, 0.5f});
  m.SetTexture("_Texture", "wood");
  EXPECT_EQ(m.GetFloat("_BlendAmount"), 0.25f);
  EXPECT_EQ(m.GetVector("_Tiling"), Vec4(0.6f, 2, 0, 0));
  EXPECT_EQ(m.GetColor("_Color"), (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(m.GetTexture("_Texture").name(), "wood");
  // Kinds are separate: a float of a name is not a vector of it.
  EXPECT_FALSE(m.HasVector("_BlendAmount"));
  EXPECT_TRUE(m.HasProperty("_BlendAmount"));
}

TEST(Material, TexturesPassBetweenMaterialsByHandle) {
  auto wood = std::make_shared<Texture>("wood", 2, 2, Color{0.5f, 0.25f, 0, 1});
  Material block, spiral;
  block.SetTexture("_Texture", wood);
  // The handle carries the texture object itself, so both materials end up pointing at the same
  // one without a lookup by name.
  spiral.SetTexture("_MainTex", block.GetTexture("_Texture"));
  EXPECT_EQ(spiral.mainTexture().texture, wood);
  EXPECT_EQ(spiral.mainTexture(), TextureHandle(wood));
  EXPECT_FALSE(spiral.mainTexture() == TextureHandle("wood"));  // a name is not the in-memory texture
}

TEST(Material, VersionChangesWithEverySet) {
  Material m;
  // Floats and textures move the same counter, and it only has to grow: a reader that kept an
  // older number can tell that something was set.
  const auto v0 = m.version();
  m.SetFloat("_Speed", 1);
  const auto v1 = m.version();
  m.SetTexture("_MainTex", "x");
  EXPECT_LT(v0, v1);
  EXPECT_LT(v1, m.version());
}

TEST(Material, PerObjectCopyLeavesTheSharedMaterialAndOtherRenderersAlone) {
  Engine engine;
  auto shared = std::make_shared<Material>("Front");
  shared->SetVector("_Tiling", {1, 3, 0, 0});
  auto& a = engine.scene().CreateObject("a").AddComponent<MeshRenderer>(nullptr, shared);
  auto& b = engine.scene().CreateObject("b").AddComponent<MeshRenderer>(nullptr, shared);

  MaterialPtr own = a.material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "Front (Instance)");
  EXPECT_EQ(own->GetVector("_Tiling"), Vec4(1, 3, 0, 0));  // starts as a copy
  EXPECT_EQ(a.material(), own);                             // made once
  EXPECT_EQ(a.sharedMaterial(), own);                       // the slot now holds the copy
  EXPECT_TRUE(a.HasOwnMaterial());

  own->SetVector("_Tiling", {1, 0.5f, 0, 0});
  EXPECT_EQ(shared->GetVector("_Tiling"), Vec4(1, 3, 0, 0));
  EXPECT_EQ(b.sharedMaterial(), shared);
  EXPECT_FALSE(b.HasOwnMaterial());

  // Changing the shared material reaches every renderer still sharing it.
  shared->SetTexture("_Texture", "stone");
  EXPECT_EQ(b.sharedMaterial()->GetTexture("_Texture").name(), "stone");
  // The copy was taken before stone was set, so later changes to the shared material do not reach
  // it.
  EXPECT_TRUE(own->GetTexture("_Texture").empty());
}

TEST(Material, CopiedObjectMakesItsOwnCopyOnItsFirstMaterialCall) {
  Engine engine;
  auto shared = std::make_shared<Material>("Spiral");
  auto& original = engine.scene().CreateObject("spiral").AddComponent<MeshRenderer>(nullptr, shared);
  MaterialPtr originalOwn = original.material();
  originalOwn->SetFloat("_Speed", 3);

  // The material pointer is copied but the ownership mark is not. If the mark came along,
  // material() on the copy would hand back originalOwn, and writing 0 below would overwrite the
  // original's 3.
  auto& copy = engine.scene().Instantiate(original);
  EXPECT_EQ(copy.sharedMaterial(), originalOwn);  // shares at first, like any asset reference
  EXPECT_FALSE(copy.HasOwnMaterial());
  MaterialPtr copyOwn = copy.material();
  EXPECT_NE(copyOwn, originalOwn);
  copyOwn->SetFloat("_Speed", 0);
  EXPECT_EQ(originalOwn->GetFloat("_Speed"), 3);
}

TEST(Material, RendererWithoutMaterialGetsADefaultOneAndSharedAssignmentDropsTheCopy) {
  Engine engine;
  auto& r = engine.scene().CreateObject("r").AddComponent<MeshRenderer>();
  // This is read before material() is called, because that call creates a material where there was
  // none.
  EXPECT_EQ(r.sharedMaterial(), nullptr);
  ASSERT_NE(r.material(), nullptr);
  EXPECT_TRUE(r.HasOwnMaterial());
  auto other = std::make_shared<Material>("Other");
  r.SetSharedMaterial(other);
  EXPECT_FALSE(r.HasOwnMaterial());
  // Assigning a shared material clears the ownership mark, so this call copies again instead of
  // exposing other to changes made through r.
  EXPECT_NE(r.material(), other);
}

TEST(Material, RendererVisibilityFollowsEnabledAndActive) {
  Engine engine;
  auto& o = engine.scene().CreateObject("r");
  auto& r = o.AddComponent<MeshRenderer>();
  EXPECT_TRUE(r.visible());
  r.SetEnabled(false);
  EXPECT_FALSE(r.visible());
  r.SetEnabled(true);
  // The renderer is enabled again first, so that only the inactive object can be what hides it.
  o.SetActive(false);
  EXPECT_FALSE(r.visible());
}

TEST(Material, SkyHoldsTheSkyboxTheGameSets) {
  Engine engine;
  Sky& sky = engine.Get<Sky>();
  EXPECT_EQ(sky.skybox(), nullptr);
  auto night = std::make_shared<Material>("Night", "Skybox");
  sky.SetSkybox(night);
  // The sky is fetched anew to show that the engine hands out one instance, not a fresh one per
  // call.
  EXPECT_EQ(engine.Get<Sky>().skybox(), night);
}
