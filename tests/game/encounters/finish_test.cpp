/*
 * Runs the finish lane on small scenes built by hand on a bare engine, without the game's own
 * scene. The first fixture follows a run: Finish takes bullets from a pool at the gun's shoot
 * point, they fly into tagged triggers, the blocks count their labels down and break, and the gun
 * touching a block ends the run. The second attaches a Finish in editor mode, which generates
 * numbered rows, and checks their values, the stretched floor and the colour bands. The fixtures'
 * pointers are null until Build has run. Time moves only as frames are run, so the tests can name
 * the exact frame of a shot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text_label.h"
#include "game/encounters/finish.h"
#include "game/encounters/finish_bullet.h"
#include "game/encounters/finish_gun.h"
#include "game/encounters/finish_object.h"
#include "game/encounters/object_pool.h"
#include "game/runner/runner.h"
#include "game/ui/vibration.h"

namespace {

constexpr float kEps = 1e-3f;

// A finish lane as a scene builds it: the bullet pool, the Finish with its driven node, the gun
// (a 1-unit trigger cube at the driven node) and its shoot point 1 ahead, a bare runner, and
// blocks placed by each test.
struct FinishRunTest : ::testing::Test {
  eng::Engine engine;
  // Bound to the engine above it, so the engine has to stay the earlier member: members are
  // initialised in the order of their declaration.
  eng::Scene& scene = engine.scene();
  ObjectPool* pool = nullptr;
  Finish* finish = nullptr;
  Runner* runner = nullptr;
  eng::GameObject* going = nullptr;
  eng::GameObject* slide = nullptr;
  eng::GameObject* gun = nullptr;
  eng::GameObject* shootPoint = nullptr;
  eng::TextLabel* bulletsLeft = nullptr;

  void Build(int poolSize, float goingSpeed = 4) {
    // The scope stays open for the whole build. The components wake when it closes, which is why
    // references and pool entries may be filled in after AddComponent.
    eng::Scene::BuildScope build(scene);
    auto& bullet = scene.CreateObject("FinishBullet");
    // The template stays switched off; the pool's copies are the bullets that fly.
    bullet.SetActive(false);
    auto& shape = bullet.AddComponent<eng::SphereCollider>();
    shape.radius = 0.1f;
    shape.isTrigger = true;
    bullet.AddComponent<FinishBullet>();
    pool = &scene.CreateObject("ObjectPool").AddComponent<ObjectPool>();
    Pool p;
    p.name = "FinishBullet";
    p.objectPrefab = eng::Ref<eng::GameObject>(bullet);
    p.poolSize = poolSize;
    pool->pools.push_back(p);

    auto& lane = scene.CreateObject("Finish");
    finish = &lane.AddComponent<Finish>();
    // Three nested nodes keep the movements apart: Going is driven forward, GunSlide is what the
    // runner steers, and the gun with its shoot point rides on both.
    going = &scene.CreateObject("Going", &lane);
    slide = &scene.CreateObject("GunSlide", going);
    gun = &scene.CreateObject("Gun", slide);
    auto& box = gun->AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    gun->AddComponent<FinishGun>();
    shootPoint = &scene.CreateObject("ShootPoint", gun);
    shootPoint->SetLocalPosition({0, 0, 1});
    bulletsLeft = &scene.CreateObject("BulletsLeft").AddComponent<eng::TextLabel>();

    runner = &scene.CreateObject("Runner").AddComponent<Runner>();
    // The runner starts with another target and with both flags opposite to what a run needs, so
    // the test of the B key can see that starting a run sets them.
    runner->moveTransform = eng::Ref<eng::GameObject>(scene.CreateObject("SomethingElse"));
    runner->rayPosition = eng::Ref<eng::GameObject>(scene.CreateObject("RayPosition"));
    runner->inputReference = eng::Ref<eng::GameObject>(scene.CreateObject("InputReference"));
    runner->rotateWhileMoving = true;
    runner->firstButtonUpdate = false;

    finish->goingObject = eng::Ref<eng::GameObject>(*going);
    finish->runnerMovingObject = eng::Ref<eng::GameObject>(*slide);
    finish->shootPoint = eng::Ref<eng::GameObject>(*shootPoint);
    finish->tmpValue = eng::Ref<eng::TextLabel>(*bulletsLeft);
    // A speed of 0 leaves the gun where it is, so a test can follow bullets without the drive
    // changing the distances.
    finish->goingSpeed = goingSpeed;
  }

  // A block: child 0 the piece that flies off, child 1 its landing spot (2 below), child 2 the
  // tagged 1-unit trigger, child 3 the label holding `label`.
  FinishObject& MakeBlock(eng::Vec3 position, const std::string& label, eng::GameObject* parent = nullptr) {
    eng::Scene::BuildScope build(scene);
    // The order in which the children are created matters: a breaking block finds its piece and
    // the landing spot by index.
    auto& block = scene.CreateObject("Block", parent);
    block.SetPosition(position);
    scene.CreateObject("Piece", &block);
    scene.CreateObject("PieceTarget", &block).SetLocalPosition({0, -2, 0});
    auto& body = scene.CreateObject("Body", &block);
    // The tag and the trigger are on this child while FinishObject is on the block, so a bullet
    // that meets the trigger has to get from the child to the block.
    body.SetTag("FinishObject");
    body.AddComponent<eng::BoxCollider>().isTrigger = true;
    auto& text = scene.CreateObject("Value", &block).AddComponent<eng::TextLabel>(label);
    auto& object = block.AddComponent<FinishObject>();
    object.valueTMP = eng::Ref<eng::TextLabel>(text);
    return object;
  }
};

}  // namespace

TEST_F(FinishRunTest, BlockOfValueOneHitByOneBulletShowsZeroBreaksAndItsPieceFliesToChildOne) {
  Build(3, /*goingSpeed=*/0);
  FinishObject& block = MakeBlock({0, 0, 3}, "1");
  eng::GameObject& blockObject = block.gameObject();
  // Fetched before the hit, because breaking detaches the piece and the remaining children then
  // move up by one index. The landing spot is stored as a world position for the same reason.
  eng::GameObject& piece = blockObject.child(0);
  const eng::Vec3 landing = blockObject.child(1).position();
  auto* body = blockObject.child(2).GetComponent<eng::BoxCollider>();
  ASSERT_EQ(block.Value(), 1);

  finish->StartRoutine(finish->StartAutoShoot(1));
  // The pool keeps the bullet it handed out last at the back of its list, so right after a shot
  // back() is the one in flight.
  eng::GameObject& bullet = *pool->pools[0].pooledObjects.back();
  // The bullet starts at z 1 with a radius of 0.1 and meets the block's face at 2.5: 1.4 units at
  // 4 a second, about 21 frames. The limit of 40 ends the loop if it misses.
  for (int f = 0; f < 40 && blockObject.activeSelf(); ++f) engine.Frame();

  EXPECT_EQ(block.Value(), 0);
  EXPECT_EQ(block.valueTMP->text(), "0");
  EXPECT_FALSE(blockObject.activeSelf());
  EXPECT_FALSE(body->enabled());
  EXPECT_FALSE(bullet.activeSelf());  // the bullet is spent on the block
  // The piece has left the block, so it stays visible after the block is switched off.
  EXPECT_EQ(piece.parent(), nullptr);
  EXPECT_TRUE(piece.activeInHierarchy());
  engine.RunFor(0.6f);
  EXPECT_NEAR(glm::distance(piece.position(), landing), 0, kEps);
}

TEST_F(FinishRunTest, DamageCountsDownNeverBelowZeroAndBreaksAtZero) {
  Build(1);
  struct Case {
    const char* label;
    int damage;
    int value;
    bool broken;
  };
  // A block at 0 still breaks when it is hit, and 2 - 5 ends at 0 and not at -3, in the value as
  // well as on the label.
  const Case cases[] = {{"5", 1, 4, false}, {"1", 1, 0, true}, {"0", 1, 0, true}, {"2", 5, 0, true}};
  for (const Case& c : cases) {
    // Damage is called directly and no frame is run, so it does not matter that the blocks share
    // one place.
    FinishObject& block = MakeBlock({0, 0, 10}, c.label);
    block.Damage(c.damage);
    EXPECT_EQ(block.Value(), c.value) << c.label;
    EXPECT_EQ(block.valueTMP->text(), std::to_string(c.value)) << c.label;
    EXPECT_EQ(!block.gameObject().activeSelf(), c.broken) << c.label;
  }
}

TEST_F(FinishRunTest, AHitPunchesTheScaleToOnePointOneAndBack) {
  Build(1);
  FinishObject& block = MakeBlock({0, 0, 10}, "9");
  block.gameObject().SetLocalScale({2, 2, 2});
  // The block keeps a resting scale of its own that the punch starts from and returns to. It woke
  // at scale 1, so the remembered scale has to be changed together with the object's.
  block.scale = {2, 2, 2};
  block.Damage(1);
  float peak = 0;
  // The whole punch fits into six frames, 0.1 s. Its top is 2 * 1.1 = 2.2, but a frame need not
  // fall exactly on it, so the lower bound is just 2.1.
  for (int f = 0; f < 6; ++f) {
    engine.Frame();
    peak = std::max(peak, block.gameObject().localScale().x);
  }
  EXPECT_GT(peak, 2.1f);
  EXPECT_LE(peak, 2.2f + kEps);
  EXPECT_NEAR(block.gameObject().localScale().x, 2, kEps);
}

TEST_F(FinishRunTest, ABulletIgnoresCollidersWithOtherTags) {
  Build(1);
  FinishObject& block = MakeBlock({0, 0, 10}, "3");
  auto& bullet = scene.CreateObject("Bullet");
  auto& script = bullet.AddComponent<FinishBullet>();
  auto& other = scene.CreateObject("Money");
  other.SetTag("Money");
  auto& collider = other.AddComponent<eng::BoxCollider>();
  // The block's own trigger loses its tag. The bullet has to ignore it although a FinishObject is
  // above it, so the tag decides and not the component.
  block.gameObject().child(2).SetTag("Untagged");
  // Called by hand, so no movement or physics step is needed to bring about the contact.
  script.OnTriggerEnter(collider);
  script.OnTriggerEnter(*block.gameObject().child(2).GetComponent<eng::BoxCollider>());
  EXPECT_TRUE(bullet.activeSelf());
  EXPECT_EQ(block.Value(), 3);
}

TEST_F(FinishRunTest, ABlockWhoseLabelIsNotAWholeNumberFailsWhenItWakes) {
  Build(1);
  // The label must be a whole number from its first to its last character: "12a" and "3.5" begin
  // with digits, and " 7" has a space in front, yet each is refused. The value then stays 0. A
  // minus sign is accepted, as the last check shows.
  for (const char* label : {"12a", "", "3.5", " 7"}) {
    eng::LogCapture log;
    FinishObject& block = MakeBlock({0, 0, 10}, label);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "is not a whole number")) << '"' << label << '"';
    EXPECT_EQ(block.Value(), 0);
  }
  EXPECT_EQ(MakeBlock({0, 0, 10}, "-4").Value(), -4);
}

TEST_F(FinishRunTest, TheBKeyStartsARunOfTwoHundredBulletsSteeredByTheRunner) {
  eng::LogCapture log;
  Build(5);
  engine.Frame();
  EXPECT_FALSE(finish->isGoing);

  engine.input().FeedKey(eng::Key::B);
  engine.Frame();
  EXPECT_FALSE(finish->isGoing) << "a player's launch has no development keys";
  // The run before this used the same key with the flag off, so the flag alone makes the
  // difference.
  engine.input().developmentKeys = true;
  engine.input().FeedKey(eng::Key::B);
  engine.Frame();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "StartAutoShoot"));
  EXPECT_TRUE(finish->isGoing);
  EXPECT_EQ(finish->bulletCount, 199);  // the first shot leaves at once
  EXPECT_EQ(bulletsLeft->text(), "199");
  // Starting a run hands the slide to the runner, so the player's steering now moves the gun
  // sideways.
  EXPECT_EQ(runner->moveTransform.get(), slide);
  EXPECT_FALSE(runner->rotateWhileMoving);
  EXPECT_TRUE(runner->firstButtonUpdate);

  // One shot every 0.2 s, and the drive at 4 units a second along the gun's forward axis.
  const float z0 = going->position().z;
  // One second holds five intervals of 0.2 s, so 199 becomes 194. The drive covers 4 units; the
  // tolerance is about one and a half frames of movement.
  engine.RunFor(1.0f);
  EXPECT_EQ(finish->bulletCount, 194);
  EXPECT_NEAR(going->position().z - z0, 4.0f, 0.1f);
}

TEST_F(FinishRunTest, TheGunTouchingABlockStopsTheDrivePullsBackHalfAUnitAndStopsShootingAndSteering) {
  Build(20);
  // With a value of 1000 the 50 bullets cannot clear the block before the gun gets there.
  FinishObject& block = MakeBlock({0, 0, 4}, "1000");
  finish->StartRoutine(finish->StartAutoShoot(50));
  float zAtHit = 0;
  // The gun's front is half a unit ahead of its centre, so it meets the face at 3.5 when the drive
  // is near z 3, after about 45 frames. 120 frames is the limit for a run that does not stop.
  for (int f = 0; f < 120; ++f) {
    engine.Frame();
    if (!finish->isGoing) {
      zAtHit = going->position().z;
      break;
    }
  }
  ASSERT_FALSE(finish->isGoing);
  EXPECT_GT(zAtHit, 2.5f);  // the gun's front met the block's back face (z 3.5)
  EXPECT_EQ(finish->bulletCount, 0);
  EXPECT_FALSE(runner->canMove);
  // With its collider off the gun cannot report a second contact while it is being pulled back.
  EXPECT_FALSE(gun->GetComponent<eng::BoxCollider>()->enabled());
  // Stopping sets the bullet count to 0 but does not rewrite the label, so the player still sees
  // how many were left. The text is kept to show that it does not change later either.
  const std::string shown = bulletsLeft->text();
  const int valueAtHit = block.Value();

  engine.RunFor(1.0f);
  EXPECT_NEAR(going->position().z, zAtHit - 0.5f, kEps);  // pulled back, and no drive any more
  EXPECT_EQ(finish->bulletCount, 0);                      // no further shot
  EXPECT_EQ(bulletsLeft->text(), shown);
  EXPECT_LE(block.Value(), valueAtHit);  // bullets still in the air may land, none are added
}

TEST_F(FinishRunTest, APoolOfThreeHandsTheFirstBulletBackOnTheFourthShotWhileItStillFlies) {
  Build(3, /*goingSpeed=*/0);
  finish->StartRoutine(finish->StartAutoShoot(10));
  eng::GameObject* first = pool->pools[0].pooledObjects.back().get();
  const float startZ = shootPoint->position().z;
  // The first shot leaves inside StartRoutine, before a frame has run, so one bullet is already
  // gone.
  ASSERT_EQ(finish->bulletCount, 9);

  // Shots leave at frames 0, 12, 24 and 36 (every 0.2 s); a flight lasts 1.25 s.
  engine.Frames(35);
  // Three shots have left, at 0, 12 and 24, and the pool of three is used up. The first bullet has
  // flown 35 frames, about 2.3 units, and is still on its way.
  EXPECT_EQ(finish->bulletCount, 7);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_GT(first->position().z, startZ + 2);  // mid-flight

  engine.Frame();
  EXPECT_EQ(finish->bulletCount, 6);
  // The pool works in rotation: the bullet that has been out longest is handed out next and goes
  // to the back of the list, even if it is still active.
  EXPECT_EQ(pool->pools[0].pooledObjects.back().get(), first);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_NEAR(first->position().z, startZ, kEps);  // taken back to the shoot point

  // The old flight has to be stopped when the bullet is reused. If it went on, it would pull the
  // bullet ahead along the first path and switch it off in the middle of the second.
  engine.RunFor(0.5f);  // its new flight, not the old one, carries it
  EXPECT_NEAR(first->position().z, startZ + 4 * 0.5f, 0.1f);
}

TEST_F(FinishRunTest, BulletsFlyShootDistanceInAStraightLineAndSwitchOffWhenTheyArrive) {
  Build(3, /*goingSpeed=*/0);
  finish->StartRoutine(finish->StartAutoShoot(1));
  eng::GameObject& bullet = *pool->pools[0].pooledObjects.back();
  const float startZ = bullet.position().z;
  engine.RunFor(0.625f);
  EXPECT_NEAR(bullet.position().z, startZ + 2.5f, 0.05f);  // linear: halfway at half time
  // Together 1.275 s, just past the 1.25 s that 5 units take at 4 a second, so the bullet has
  // arrived and is off.
  engine.RunFor(0.65f);
  EXPECT_NEAR(bullet.position().z, startZ + 5, kEps);
  EXPECT_FALSE(bullet.activeSelf());
}

TEST_F(FinishRunTest, AMissingBulletPoolFailsTheShotWithAClearError) {
  Build(2, 0);
  // Renamed after Build, so the pool component is there but the name that Finish asks for is not.
  pool->pools[0].name = "Other";
  eng::LogCapture log;
  finish->StartRoutine(finish->StartAutoShoot(5));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no pool named \"FinishBullet\""));
  // The count goes down after a bullet has been obtained, so a failed shot does not cost one.
  EXPECT_EQ(finish->bulletCount, 5);
}

TEST_F(FinishRunTest, MoneyWithoutMenusIsStillCollectedAndTheLackIsLogged) {
  Build(1);
  auto& money = scene.CreateObject("Money");
  money.SetTag("Money");
  auto& collider = money.AddComponent<eng::SphereCollider>();
  eng::LogCapture log;
  gun->GetComponent<FinishGun>()->OnTriggerEnter(collider);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no MenuManager"));
  // Switched off at once, while the object itself goes later. This keeps the same money from being
  // collected twice in between.
  EXPECT_FALSE(collider.enabled());
  // A Ref reads as null once its object is destroyed, so it can still be asked after the frame;
  // the plain reference may not be used then.
  eng::Ref<eng::GameObject> ref(money);
  engine.Frame();
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(gun->GetComponent<eng::BoxCollider>()->enabled());  // money does not end the run
}

TEST_F(FinishRunTest, ABlockHitAndTheGunHittingABlockAskForTheirHapticsByName) {
  Build(1, 0);
  scene.CreateObject("Vibration").AddComponent<Vibration>();  // an empty table: every name is reported
  FinishObject& block = MakeBlock({0, 0, 10}, "3");
  eng::LogCapture log;
  scene.CreateObject("Bullet").AddComponent<FinishBullet>().OnTriggerEnter(
      *block.gameObject().child(2).GetComponent<eng::BoxCollider>());
  // The warning carries the name that was asked for, so the request can be checked without a
  // device that vibrates.
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Vib: FinishBlockHit not found"));
  finish->GunHitTheWall();
  EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Vib: FinishFail not found"));
}

// ---- the lane's rows ----

struct FinishRefreshTest : ::testing::Test {
  eng::Engine engine;
  eng::Scene& scene = engine.scene();
  Finish* finish = nullptr;
  eng::GameObject* objects = nullptr;
  eng::GameObject* floor = nullptr;

  void Build(float rowsOffset) {
    // In editor mode Finish generates its rows when it wakes. That happens as this scope closes,
    // with the parent, the floor, the template and the row distance already set below.
    eng::Scene::BuildScope build(scene);
    auto& prefab = scene.CreateObject("FinishObject");
    prefab.SetActive(false);
    auto& text = scene.CreateObject("Value", &prefab).AddComponent<eng::TextLabel>("0");
    prefab.AddComponent<FinishObject>().valueTMP = eng::Ref<eng::TextLabel>(text);

    auto& lane = scene.CreateObject("Finish");
    objects = &scene.CreateObject("Objects", &lane);
    objects->SetPosition({0, 0, 10});
    floor = &scene.CreateObject("Floor", &lane);
    floor->SetPosition({0, 0, 4});
    // Three different factors, so a change to the wrong axis would show: just x may be stretched.
    floor->SetLocalScale({1, 2, 3});
    finish = &lane.AddComponent<Finish>(/*inEditor=*/true);
    finish->objectsParent = eng::Ref<eng::GameObject>(*objects);
    finish->floorPlatform = eng::Ref<eng::GameObject>(*floor);
    finish->objePrefab = eng::Ref<eng::GameObject>(prefab);
    finish->rowsOffset = rowsOffset;
  }

  std::vector<int> RowValues() const {
    std::vector<int> out;
    for (int k = 0; k < objects->childCount(); ++k) {
      // true also takes in inactive blocks, so a row left switched off would still be counted.
      const auto blocks = objects->child(k).GetComponentsInChildren<FinishObject>(true);
      EXPECT_EQ(blocks.size(), 3u);
      // The blocks of a row must agree, so one number can stand for the row in the result.
      for (FinishObject* b : blocks) EXPECT_EQ(b->Value(), blocks.front()->Value());
      // A failed EXPECT does not leave the function, so an empty row is answered with -1 instead
      // of reading a first block that is not there.
      out.push_back(blocks.empty() ? -1 : blocks.front()->Value());
    }
    return out;
  }
};

TEST_F(FinishRefreshTest, LoadingInTheEditorGeneratesFiveRowsOfThreeNumberedBlocksAndStretchesTheFloor) {
  eng::LogCapture log;
  Build(2);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Refresh"));
  ASSERT_EQ(objects->childCount(), 5);
  // Row k, counted from 0, holds 163 * (k + 1), so the fifth has 815.
  EXPECT_EQ(RowValues(), (std::vector<int>{163, 326, 489, 652, 815}));
  for (int k = 0; k < 5; ++k) {
    eng::GameObject& row = objects->child(k);
    EXPECT_NEAR(row.localPosition().z, 2.0f * k, kEps);
    ASSERT_EQ(row.childCount(), 3);
    const float xs[] = {-3, 0, 3};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(row.child(i).localPosition().x, xs[i], kEps);
      // The template is inactive, so the copies have to be switched on one by one.
      EXPECT_TRUE(row.child(i).activeSelf());
      EXPECT_EQ(row.child(i).GetComponent<FinishObject>()->valueTMP->text(), std::to_string(163 * (k + 1)));
    }
  }
  EXPECT_EQ(objects->child(0).name(), "ROW");
  // Last row at world z 18, floor at 4: (18 - 4) * 2 / 30 + 0.1.
  EXPECT_NEAR(floor->localScale().x, 14.0f * 2 / 30 + 0.1f, kEps);
  EXPECT_NEAR(floor->localScale().y, 2, kEps);
  EXPECT_NEAR(floor->localScale().z, 3, kEps);
}

TEST_F(FinishRefreshTest, ASecondGenerationAppendsRowsAndRenumbersThemAll) {
  Build(1);
  finish->rowCount = 2;
  finish->Refresh();
  // The five rows of the first generation stay and two are added behind them. The values follow a
  // row's place among all seven, so the last is 163 * 7 = 1141.
  EXPECT_EQ(RowValues(), (std::vector<int>{163, 326, 489, 652, 815, 978, 1141}));
}

TEST_F(FinishRefreshTest, InPlayNothingIsGeneratedAndTheRowsStayAsAuthored) {
  eng::GameObject* parent = nullptr;
  {
    eng::Scene::BuildScope build(scene);
    auto& lane = scene.CreateObject("Finish");
    parent = &scene.CreateObject("Objects", &lane);
    // Added without the editor flag, which is what keeps it from generating anything. The parent
    // is set all the same, so its absence cannot be the reason.
    auto& f = lane.AddComponent<Finish>();
    f.objectsParent = eng::Ref<eng::GameObject>(*parent);
  }
  engine.Frames(2);
  EXPECT_EQ(parent->childCount(), 0);
}

TEST_F(FinishRefreshTest, SetColorByIndexBlendsWithinEachBandAndDimsTheExtraColour) {
  Build(1);
  finish->rowCount = 4;  // with the five rows already there: nine rows
  const eng::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
  finish->colors = {red, blue, green};  // three rows a band
  auto& o = scene.CreateObject("Crate");
  auto& renderer = o.AddComponent<eng::MeshRenderer>(nullptr, std::make_shared<eng::Material>("Shared"));
  // Kept from before the first colouring, to compare with the renderer's material afterwards.
  const eng::MaterialPtr shared = renderer.sharedMaterial();
  finish->Refresh();
  ASSERT_EQ(objects->childCount(), 9);

  struct Case {
    int index;
    eng::Color colour;
  };
  // Nine rows over three colours make bands of three, and a step inside a band adds 0.3 to the
  // blend: 0, 0.3, 0.6. Index 5 is the third row of band 1, so it is 0.6 of the way from blue to
  // green. The next colour is first reached in its own band.
  const Case cases[] = {
      {0, red},
      {1, {0.7f, 0, 0.3f, 1}},   // t = 3 x 0.1 x 1
      {3, blue},
      {5, {0, 0.6f, 0.4f, 1}},   // band 1, t = 0.6
      {7, green},                // the last band blends towards itself
      {20, green},               // past the last band: the last colour
  };
  for (const Case& c : cases) {
    finish->SetColorByIndex(c.index, renderer);
    const eng::Color got = renderer.material()->color();
    const eng::Color dim = renderer.material()->GetColor("_ColorDimExtra");
    EXPECT_NEAR(got.r, c.colour.r, kEps) << c.index;
    EXPECT_NEAR(got.g, c.colour.g, kEps) << c.index;
    EXPECT_NEAR(got.b, c.colour.b, kEps) << c.index;
    // The second colour is the first at half strength: a red of 0.7 gives 0.35.
    EXPECT_NEAR(dim.r, c.colour.r / 2, kEps) << c.index;
    EXPECT_NEAR(dim.b, c.colour.b / 2, kEps) << c.index;
  }
  EXPECT_NE(renderer.material(), shared);  // the renderer's own copy, not the shared one

  finish->colors.clear();
  // Without colours there is no band to choose from, so the call throws instead of reading an
  // empty list.
  EXPECT_THROW(finish->SetColorByIndex(0, renderer), eng::DataError);
  // Nine rows over ten colours give 9 / 10 = 0 rows a band in whole numbers, and an index cannot
  // be divided by that.
  finish->colors.assign(10, red);  // more bands than rows
  EXPECT_THROW(finish->SetColorByIndex(0, renderer), eng::DataError);
}
