/*
 * Grows a strip mesh one engine frame at a time and compares its arrays with values worked out by
 * hand. Waking a spiral object builds a starting box; after that each frame turns the existing
 * vertices, pushes them along y, adds a row of four at the origin and refreshes the texture
 * coordinates. StopScraping ends the growth and hands the object to physics with a fitted capsule.
 * The tests share the fixture's way of building a spiral, except the release test, which sets one
 * up under a parent in a new engine for each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "game/scrape/mesh_generator.h"

using eng::Vec3;

namespace {

constexpr float kL = 0.5f;   // unit length
constexpr float kT = 0.1f;   // thickness

struct MeshGeneratorTest : ::testing::Test {
  eng::Engine engine;

  // A spiral object as authored: renderer, switched-off collider, frozen body without gravity.
  // Its fields are set while it is off, so its start-up sees them.
  MeshGenerator& Make(Vec3 turn = {0, 0, 0}, Vec3 start = {0, 0, 0}, eng::GameObject* parent = nullptr) {
    auto& o = engine.scene().CreateObject("Spiral", parent);
    o.SetActive(false);
    o.AddComponent<eng::MeshRenderer>(nullptr, std::make_shared<eng::Material>("Shaving"));
    // The collider stays off and the body frozen for as long as the strip grows; StopScraping is
    // what turns both loose.
    o.AddComponent<eng::CapsuleCollider>().SetEnabled(false);
    auto& body = o.AddComponent<eng::RigidBody>();
    body.useGravity = false;
    body.constraints = eng::RigidBody::FreezeAll;
    auto& g = o.AddComponent<MeshGenerator>();
    g.unitLength = kL;
    g.thickness = kT;
    g.rotationEulerAngles = turn;
    g.startingEulerAngles = start;
    g.spiralLifeSpan = 0.5f;
    o.SetActive(true);
    return g;
  }
  // Narrowed to float because the generator's own times, tZero and tEnd, are compared in that
  // precision.
  float Now() { return static_cast<float>(engine.clock().time()); }
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST_F(MeshGeneratorTest, StartsAsOneFacePairOfEightVerticesAndFourTrianglesThenGrowsFourAndTwelveAFrame) {
  MeshGenerator& g = Make({0, 0, 10}, {0, 90, 0});
  auto& renderer = g.gameObject().RequireComponent<eng::MeshRenderer>();
  ASSERT_EQ(renderer.mesh, g.mesh);
  EXPECT_TRUE(g.scrape);
  EXPECT_NEAR(glm::dot(g.gameObject().forward(), Vec3(1, 0, 0)), 1, 1e-5);  // started at (0, 90, 0)

  EXPECT_EQ(g.mesh->vertexCount(), 8);
  EXPECT_EQ(g.mesh->triangleCount(), 4);
  // Vertices 0 to 3 lie at z = 0 and 4 to 7 at z = kT. Within each four, the upper edge (y = kL)
  // comes before the lower one (y = 0), and x = 0 before x = 1.
  const std::vector<Vec3> box{{0, kL, 0}, {1, kL, 0}, {0, 0, 0}, {1, 0, 0},
                              {0, kL, kT}, {1, kL, kT}, {0, 0, kT}, {1, 0, kT}};
  EXPECT_EQ(g.vertices, box);
  // Two triangles close each face, and the second face is wound the other way round, so the two
  // face apart.
  EXPECT_EQ(g.triangles, (std::vector<std::int32_t>{3, 2, 0, 3, 0, 1, 7, 4, 6, 7, 5, 4}));
  EXPECT_EQ(g.mesh->normals.size(), 8u);

  engine.Frame();
  // Row k starts at vertex n = 8 + 4k and is stitched to the four vertices before it: n and n + 1
  // join n - 4 and n - 3, while n + 2 and n + 3 join n - 2 and n - 1. Here n = 8.
  const std::vector<std::int32_t> firstRow{8, 5, 9, 8, 4, 5, 10, 11, 7, 10, 7, 6};
  EXPECT_EQ(std::vector<std::int32_t>(g.triangles.begin() + 12, g.triangles.end()), firstRow);
  // The new row is still at the origin after its first frame, so it must be added after that
  // frame's turn and push, not before.
  ExpectNear(g.vertices[8], {0, 0, 0});
  ExpectNear(g.vertices[11], {1, 0, kT});

  // Three frames in all by now: 8 + 3 * 4 = 20 vertices and 4 + 3 * 4 = 16 triangles.
  engine.Frames(2);
  EXPECT_EQ(g.mesh->vertexCount(), 20);
  EXPECT_EQ(g.mesh->triangleCount(), 16);
  EXPECT_EQ(g.mesh->uv.size(), 20u);
  EXPECT_EQ(g.mesh->normals.size(), 20u);
  EXPECT_NO_THROW(g.mesh->Validate());
  // The same pattern as the first row with every index 8 higher, since two rows of four lie
  // between them.
  const std::vector<std::int32_t> thirdRow{16, 13, 17, 16, 12, 13, 18, 19, 15, 18, 15, 14};
  EXPECT_EQ(std::vector<std::int32_t>(g.triangles.end() - 12, g.triangles.end()), thirdRow);
  EXPECT_EQ(std::vector<std::uint32_t>(g.mesh->indices.begin(), g.mesh->indices.end()),
            std::vector<std::uint32_t>(g.triangles.begin(), g.triangles.end()));
}

TEST_F(MeshGeneratorTest, WithoutATurnTheStripOnlyPushesOutAlongYByAStepThatGrowsWithTime) {
  MeshGenerator& g = Make();
  // Make has already woken the object, so its start time is set and can be read before the first
  // frame.
  const float t0 = g.tZero;
  std::vector<float> steps;
  for (int f = 0; f < 4; ++f) {
    // The step uses the time of the frame just run, so it has to be recorded right after that
    // frame.
    engine.Frame();
    steps.push_back(kL + (Now() - t0) / g.extrusionSpeed);
  }
  // Every row keeps x in {0, 1} and z in {0, thickness}: no curl.
  for (const Vec3& v : g.vertices) {
    EXPECT_TRUE(v.x == 0 || v.x == 1);
    EXPECT_TRUE(std::fabs(v.z) < 1e-6f || std::fabs(v.z - kT) < 1e-6f);
  }
  // The row added in frame k has been pushed by the steps of the later frames.
  for (int k = 0; k < 4; ++k) {
    // With four frames, row 0 ends at steps[1] + steps[2] + steps[3], and row 3 has not moved yet
    // and stays at y = 0.
    float y = 0;
    for (int later = k + 1; later < 4; ++later) y += steps[later];
    EXPECT_NEAR(g.vertices[8 + 4 * k].y, y, 1e-5) << "row of frame " << k;
  }
  // Vertex 0 belongs to the starting box: it begins at y = kL and takes part in all four pushes.
  float first = kL;
  for (float s : steps) first += s;
  EXPECT_NEAR(g.vertices[0].y, first, 1e-5);
  EXPECT_GT(steps[3], steps[0]);
}

TEST_F(MeshGeneratorTest, EachFrameTurnsTheStripAboutTheOriginBeforePushingIt) {
  MeshGenerator& g = Make({0, 0, 90});
  EXPECT_NEAR(glm::angle(g.rotation), glm::radians(90.0f), 1e-5);
  engine.Frame();
  const float step = kL + (Now() - g.tZero) / g.extrusionSpeed;
  // (1, L, 0) turned a quarter about z is (-L, 1, 0); then pushed along y.
  ExpectNear(g.vertices[1], Vec3{-kL, 1 + step, 0});
  // (1, 0, T) turns into (0, 1, T). Pushing before turning would have put the step into x instead
  // of y.
  ExpectNear(g.vertices[7], Vec3{0, 1 + step, kT});

  // A single hand-placed vertex tests the two helpers alone. No frame may follow, as the triangles
  // still refer to the old vertices.
  g.vertices = {{2, 0, 0}};
  // The second argument is the pivot: (2, 0, 0) lies (1, 0, 0) away from it, which turns to (0, 1,
  // 0), and adding the pivot back gives (1, 1, 0).
  g.Rotate(g.rotation, {1, 0, 0});
  ExpectNear(g.vertices[0], {1, 1, 0});
  g.Shift({0.5f, -1, 2});
  ExpectNear(g.vertices[0], {1.5f, 0, 2});
}

TEST_F(MeshGeneratorTest, TextureCoordinatesMapTheAngleAboutYAndTheHeightWithoutANaNBelowSixteenVertices) {
  MeshGenerator& g = Make({7, 3, 0});
  struct Case {
    int vertexCount;
    float divisor;  // of v
  };
  // k = count / 8: 12 vertices give k - 1 = 0, which maps like 16 (divisor L).
  for (Case c : {Case{12, kL}, Case{16, kL}, Case{20, kL}, Case{24, 2 * kL}, Case{32, 3 * kL}}) {
    while (g.mesh->vertexCount() < c.vertexCount) engine.Frame();
    // One generator serves all the cases, so their counts must rise, and in steps of four, for the
    // loop above to stop exactly on each.
    ASSERT_EQ(g.uv.size(), static_cast<std::size_t>(c.vertexCount));
    ASSERT_EQ(g.mesh->uv, g.uv);
    for (std::size_t i = 0; i < g.uv.size(); ++i) {
      const Vec3 v = g.vertices[i];
      ASSERT_FALSE(std::isnan(g.uv[i].x) || std::isnan(g.uv[i].y)) << c.vertexCount << " vertex " << i;
      EXPECT_NEAR(g.uv[i].x, (std::atan2(v.x, v.z) + 3.14159265f) / (2 * 3.14159265f), 1e-5);
      EXPECT_NEAR(g.uv[i].y, v.y / c.divisor, 1e-4) << c.vertexCount << " vertex " << i;
    }
  }
  // The newest row sits at the origin: u of (0, 0, 0) is a half, (1, 0, 0) a quarter past it.
  EXPECT_NEAR(g.uv[28].x, 0.5f, 1e-6);
  EXPECT_NEAR(g.uv[29].x, 0.75f, 1e-6);

  // A zero unit length leaves every v at 0 rather than dividing by it.
  MeshGenerator& flat = Make({5, 0, 0});
  // Set after the start, so the strip already has height; only the later frames see the zero that
  // v would be divided by.
  flat.unitLength = 0;
  engine.Frames(3);
  for (const eng::Vec2& t : flat.uv) EXPECT_EQ(t.y, 0);
}

TEST_F(MeshGeneratorTest, TheBaseMapScrollsEveryFrameWhetherGrowingOrReleasedUntilTheSpiralIsGone) {
  MeshGenerator& g = Make();
  // The reference g dangles once the spiral is destroyed, so from then on only this handle may be
  // asked.
  eng::Ref<MeshGenerator> ref(g);
  auto offset = [&] { return g.rend->material()->GetVector(MeshGenerator::kBaseMapST); };
  engine.Frames(10);
  EXPECT_NEAR(offset().w, Now() * 0.5f, 1e-6);
  EXPECT_EQ(offset().x, 1);  // tiling left alone
  EXPECT_EQ(offset().z, 0);

  g.StopScraping();
  const int count = g.mesh->vertexCount();
  // The scroll follows the clock rather than the growth, so it must go on through these frames
  // while the vertex count stands still.
  engine.Frames(20);
  ASSERT_TRUE(ref);
  EXPECT_NEAR(offset().w, Now() * 0.5f, 1e-6);
  EXPECT_EQ(g.mesh->vertexCount(), count);  // no longer growing

  // Destroyed once more than spiralLifeSpan (0.5 s) has passed since the release.
  engine.Frames(8);
  // 28 frames of 1/60 s since the release are about 0.47 s, just short of the life span; four more
  // make about 0.53 s.
  EXPECT_TRUE(ref);
  engine.Frames(4);
  EXPECT_FALSE(ref);
}

TEST_F(MeshGeneratorTest, ReleaseFitsTheColliderBetweenVertexZeroAndFortyNineOnlyPastFortyNineVertices) {
  // Growth goes in fours, so 48 and 52 are the counts on either side of the switch: with 48
  // vertices the highest index is 47 and there is no vertex 49 to pair with.
  struct Case {
    int frames;
    int vertices;
    int partner;  // the vertex paired with vertex 0 for the centre
  };
  for (Case c : {Case{5, 28, 1}, Case{10, 48, 1}, Case{11, 52, 49}, Case{30, 128, 49}}) {
    eng::Engine e;  // a fresh clock and scene for each release
    // A moved and turned parent makes local and world position differ, so a release that detached
    // the spiral without keeping its world place would fail.
    auto& parent = e.scene().CreateObject("Scraper");
    parent.SetPosition({3, 1, 0});
    parent.SetEulerAngles({0, 30, 0});
    auto& o = e.scene().CreateObject("Spiral", &parent);
    o.SetActive(false);
    o.AddComponent<eng::MeshRenderer>();
    auto& capsule = o.AddComponent<eng::CapsuleCollider>();
    capsule.SetEnabled(false);
    auto& body = o.AddComponent<eng::RigidBody>();
    body.useGravity = false;
    body.constraints = eng::RigidBody::FreezeAll;
    auto& g = o.AddComponent<MeshGenerator>();
    g.unitLength = kL;
    g.thickness = kT;
    g.rotationEulerAngles = {8, 0, 0};
    g.startingEulerAngles = {0, 90, 0};
    o.SetActive(true);
    e.Frames(c.frames);
    ASSERT_EQ(g.mesh->vertexCount(), c.vertices);

    eng::LogCapture log;
    const Vec3 world = o.position();
    g.StopScraping();
    SCOPED_TRACE(c.vertices);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "stopscraping"));
    EXPECT_EQ(o.parent(), nullptr);
    ExpectNear(o.position(), world);
    EXPECT_FALSE(g.scrape);
    // Exact equality holds because no frame runs between the release and this read, so the clock
    // stands still.
    EXPECT_EQ(g.tEnd, static_cast<float>(e.clock().time()));

    const Vec3 center = (g.vertices[0] + g.vertices[static_cast<std::size_t>(c.partner)]) * 0.5f;
    ExpectNear(capsule.center, center);
    // Index count - 5 is the last vertex of the row before the newest one, for example 23 of 28.
    // The capsule is drawn in by 0.05 from there.
    EXPECT_NEAR(capsule.radius, glm::distance(center, g.vertices[static_cast<std::size_t>(c.vertices - 5)]) - 0.05f, 1e-6);
    EXPECT_TRUE(capsule.enabled());
    EXPECT_TRUE(body.useGravity);
    EXPECT_EQ(body.constraints, 0u);
    EXPECT_EQ(body.velocity, Vec3(10, 0, 0));

    // The torque is about the body's own axes: its own -z is the world -x here.
    e.Frame();
    // The release only applies the torque; a physics step has to run before it shows as angular
    // velocity.
    ASSERT_GT(glm::length(body.angularVelocity), 0);
    ExpectNear(glm::normalize(body.angularVelocity), {-1, 0, 0}, 1e-3f);
    EXPECT_LT(body.velocity.y, 0);  // falling
  }
}

TEST_F(MeshGeneratorTest, MissingPartsOfTheSpiralObjectAreAddedOrReportedWithoutStoppingTheRelease) {
  auto& o = engine.scene().CreateObject("Bare");
  o.SetActive(false);
  auto& g = o.AddComponent<MeshGenerator>();
  o.SetActive(true);
  // The mesh holder is required: one is added.
  ASSERT_NE(o.GetComponent<eng::MeshRenderer>(), nullptr);
  EXPECT_EQ(o.GetComponent<eng::MeshRenderer>()->mesh, g.mesh);
  engine.Frames(2);

  // Captured only now, so the two errors can come from nothing but the release itself.
  eng::LogCapture log;
  g.StopScraping();
  EXPECT_FALSE(g.scrape);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no CapsuleCollider"));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "has no RigidBody"));
}
