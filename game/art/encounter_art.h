#pragma once
// The looks of the end-of-level encounters, made in code: the chest of a chest block and the
// boss with one model per boss kind and its health bar.
//
// The chest ("Chest", standing on its origin, lid hinged at the back top edge):
//   Chest            Chest + Animator: "Idle" (lid shut), "Fake" (the lid peeks open, 30 deg),
//                    "Open" (the lid swings wide, 115 deg); each entered from any state by the
//                    trigger of its name. The lid's angle is the animated value.
//   ├ Body           the box, its lock facing the camera (-z)
//   ├ LidPivot       the hinge; └ Lid
//   ├ UnboxPoint     above and in front of the chest, where a reward is shown
//   ├ CoinBurst      coin particles (off until the delivery)
//   └ UnboxingEffect sparkles at the unbox point (off until a reward comes out)
//
// The boss, built onto the boss object (whose origin is placed at the boss row's top):
//   bossTrns         Boss
//   └ ScalePivot     doscalePivot; └ Types (typeParent); └ Boss<k>, one per kind (Animator:
//                    "Idle", "Hit" (a recoil, back to "Idle"), "Die" (falls back and stays));
//                    └ Rig (its first child, the animated node); └ Horns, Body (the last child:
//                    the renderer whose "_EmissionColor" flashes)
//   and in the HUD:  BossBar (canvas, off until the boss shows) └ Back, Fill (the filled
//                    image, left to right), Percent (the label)
#include "engine/base/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/tuning/data_of_boss.h"

class Chest;
class Boss;

eng::MeshPtr ChestBodyMesh();
eng::MeshPtr ChestLidMesh();    // in the hinge's frame: it reaches forward (-z) from the hinge
eng::MaterialPtr ChestMaterial();

// The chest under `parent`, at its origin (the caller places it). Delivered gift boxes are
// copies of `giftTemplate`; when it is unset the chest uses the board's own gift template.
Chest& BuildChestLook(eng::Scene& scene, eng::GameObject& parent, eng::Ref<eng::GameObject> giftTemplate = {});

eng::Color BossKindColor(int kind);             // the hide of boss kind `kind` (any kind >= 0)
eng::MeshPtr BossBodyMesh(int kind, float width);  // standing on its origin, `width` across
eng::MeshPtr BossHornsMesh(int kind, float width);
eng::MaterialPtr BossBodyMaterial(int kind);    // carries "_EmissionColor" (the flash's rest colour)

// Makes `bossTrns` the boss: its models (modelCount of them; 0 means one per BossHealts entry,
// at least one), `width` across the columns, and its health bar under `hud` (a node of the
// screen canvas). The Boss component is configured before it can wake, whether or not
// `bossTrns` is active.
Boss& BuildBoss(eng::Scene& scene, eng::GameObject& bossTrns, eng::GameObject& hud, const DataOfBoss& data,
                float width, int modelCount = 0);
