#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/encounters/auto_shoot.h"

using eng::Vec3;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// A gun with two shoot points, its two holders and a switched-off projectile template, in the
// current engine.
struct Gun {
  eng::Engine& engine;
  eng::GameObject& gun = engine.scene().CreateObject("Gun");
  eng::GameObject& left = engine.scene().CreateObject("Left", &gun);
  eng::GameObject& right = engine.scene().CreateObject("Right", &gun);
  eng::GameObject& reload = engine.scene().CreateObject("Reload", &gun);
  eng::GameObject& pool = engine.scene().CreateObject("Pool");
  eng::GameObject& bullet = engine.scene().CreateObject("Bullet");
  AutoShoot& shoot = gun.AddComponent<AutoShoot>();

  explicit Gun(eng::Engine& e) : engine(e) {
    gun.SetPosition({0, 1, 0});
    left.SetLocalPosition({-1, 0, 0});
    right.SetLocalPosition({1, 0, 0});
    bullet.SetActive(false);
    bullet.SetLocalScale({0, 0, 0});
    shoot.shootPoint = {eng::Ref<eng::GameObject>(left), eng::Ref<eng::GameObject>(right)};
    shoot.bulletReload = eng::Ref<eng::GameObject>(reload);
    shoot.shootPool = eng::Ref<eng::GameObject>(pool);
    shoot.bullet = eng::Ref<eng::GameObject>(bullet);
    shoot.autoshoot = true;
    shoot.shootSpeed = 2;
    shoot.dualHandDelay = 10;
    shoot.destroySpeed = 10;
    shoot.shootDelay = 0;
    shoot.spawnTime = 0.05f;
    shoot.shootRange = 5;
    shoot.poolSize = 4;
  }

  // Steps `frames` frames and lists the shots as (frame, shoot point), frames counted from 1 at
  // the first step. A shot moves the projectile at the front of the queue to the back and puts
  // it on its point.
  std::vector<std::pair<int, const eng::GameObject*>> Shots(int frames) {
    std::vector<std::pair<int, const eng::GameObject*>> out;
    const eng::GameObject* lastBack = shoot._objectPool.empty() ? nullptr : shoot._objectPool.back().get();
    for (int f = 1; f <= frames; ++f) {
      engine.Frame();
      if (shoot._objectPool.empty()) continue;
      const eng::GameObject* back = shoot._objectPool.back().get();
      if (back != lastBack) out.emplace_back(f, back->parent());
      lastBack = back;
    }
    return out;
  }
};

struct AutoShootTest : ::testing::Test {
  eng::Engine engine;
  Gun g{engine};
  AutoShoot& shoot = g.shoot;
};

}  // namespace

TEST_F(AutoShootTest, DualHandsFireAtNoughtAndATenthOfEveryHalfSecond) {
  shoot.dualHand = true;
  const auto shots = g.Shots(121);
  // The first shot is in frame 1 (the gun's start); 0.1 s is 6 frames, half a second 30.
  std::vector<std::pair<int, const eng::GameObject*>> expected;
  for (int k = 0; k < 4; ++k) {
    expected.emplace_back(1 + 30 * k, &g.left);
    expected.emplace_back(7 + 30 * k, &g.right);
  }
  expected.emplace_back(121, &g.left);
  EXPECT_EQ(shots, expected);
}

TEST_F(AutoShootTest, ADualCycleWhoseSecondWaitIsNotPositiveGoesOnAtTheNextFrame) {
  shoot.dualHand = true;
  shoot.shootSpeed = 10;     // 0.1 s a cycle
  shoot.dualHandDelay = 5;   // 0.2 s between the hands: the second wait is -0.1 s
  const auto shots = g.Shots(27);
  const std::vector<std::pair<int, const eng::GameObject*>> expected{
      {1, &g.left}, {13, &g.right}, {14, &g.left}, {26, &g.right}, {27, &g.left}};
  EXPECT_EQ(shots, expected);
}

TEST_F(AutoShootTest, TheSingleCycleFiresFromTheFirstPointOncePerShootSpeedPeriod) {
  shoot.shootSpeed = 4;
  const auto shots = g.Shots(61);
  std::vector<std::pair<int, const eng::GameObject*>> expected;
  for (int k = 0; k <= 4; ++k) expected.emplace_back(1 + 15 * k, &g.left);
  EXPECT_EQ(shots, expected);
}

TEST_F(AutoShootTest, AProjectileGrowsAtItsPointFliesAlongThePoolsDepthAxisShrinksAndGoesBackToTheReload) {
  shoot.shootSpeed = 1;       // 1 s flight, one shot a second
  shoot.spawnTime = 0.25f;    // 15 frames
  shoot.shootDelay = 0.1f;    // 6 frames
  shoot.destroySpeed = 5;     // 12 frames
  g.pool.SetEulerAngles({0, 90, 0});  // the pool's depth axis is the world +x
  engine.Frame();             // frame 1: the first shot
  ASSERT_EQ(shoot._objectPool.size(), 4u);
  eng::GameObject& p = *shoot._objectPool.back();
  EXPECT_EQ(p.parent(), &g.left);
  EXPECT_TRUE(p.activeSelf());
  ExpectNear(p.localPosition(), {0, 0, 0});
  ExpectNear(p.localScale(), {0, 0, 0});
  for (auto& other : shoot._objectPool) {
    if (other.get() == &p) continue;
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(other->parent(), &g.reload);
  }

  engine.Frames(8);
  ExpectNear(p.localScale(), Vec3(8.0f / 15));  // linear growth
  EXPECT_EQ(p.parent(), &g.left);
  engine.Frames(7);  // grown: over to the pool, still at the point
  ExpectNear(p.localScale(), {1, 1, 1});
  EXPECT_EQ(p.parent(), &g.pool);
  const Vec3 start = g.left.position();
  ExpectNear(p.position(), start);
  engine.Frames(6);  // the delay
  ExpectNear(p.position(), start);
  engine.Frames(30);
  ExpectNear(p.position(), start + Vec3(2.5f, 0, 0));
  engine.Frames(30);
  ExpectNear(p.position(), start + Vec3(5, 0, 0));
  ExpectNear(p.localScale(), {1, 1, 1});
  engine.Frames(6);
  ExpectNear(p.localScale(), Vec3(0.5f));
  EXPECT_TRUE(p.activeSelf());
  engine.Frames(6);
  EXPECT_EQ(p.parent(), &g.reload);
  ExpectNear(p.position(), {0, 0, 0});
  EXPECT_FALSE(p.activeSelf());
}

TEST_F(AutoShootTest, ProjectilesCycleSoTheShotAfterAFullRoundTakesBackOneStillInFlight) {
  for (int poolSize : {2, 3}) {
    SCOPED_TRACE(poolSize);
    eng::Engine e;
    Gun gun(e);
    AutoShoot& s = gun.shoot;
    s.shootSpeed = 5;      // a shot every 0.2 s (12 frames), 0.2 s flights
    s.spawnTime = 0.3f;
    s.shootDelay = 0.3f;
    s.destroySpeed = 2;    // each projectile is out 1.3 s, longer than a whole round
    s.poolSize = poolSize;

    ASSERT_EQ(gun.Shots(1).size(), 1u);
    eng::GameObject* first = s._objectPool.back().get();
    std::set<const eng::GameObject*> handed{first};
    for (int shot = 2; shot <= poolSize; ++shot) {
      ASSERT_EQ(gun.Shots(12).size(), 1u);
      handed.insert(s._objectPool.back().get());
    }
    EXPECT_EQ(handed.size(), static_cast<std::size_t>(poolSize));  // a new one each shot of the round
    gun.Shots(11);
    EXPECT_EQ(first->parent(), &gun.pool);  // on its way, not back in the reload
    EXPECT_TRUE(first->activeSelf());

    ASSERT_EQ(gun.Shots(1).size(), 1u);  // shot poolSize + 1
    EXPECT_EQ(s._objectPool.back().get(), first);
    EXPECT_EQ(first->parent(), &gun.left);  // restarted at the shoot point
    ExpectNear(first->localPosition(), {0, 0, 0});
    ExpectNear(first->localScale(), {1, 1, 1});  // it grows on from the scale it had
    e.Frames(20);
    ExpectNear(first->position(), gun.left.position());  // its old flight was stopped
    EXPECT_EQ(s._objectPool.size(), static_cast<std::size_t>(poolSize));
  }
}

TEST_F(AutoShootTest, TogglesInvertTheirFlagsAndTheDualOffToggleWarnsExactlyWhenItCannot) {
  eng::LogCapture log;
  shoot.autoshoot = false;
  shoot.dualHand = true;
  shoot.AutoShootOn();
  EXPECT_TRUE(shoot.autoshoot);
  EXPECT_FALSE(shoot.dualHand);
  shoot.dualHand = true;
  shoot.AutoShootOn();  // already on: it inverts, and clears the dual hand again
  EXPECT_FALSE(shoot.autoshoot);
  EXPECT_FALSE(shoot.dualHand);

  shoot.AutoShootOff();
  EXPECT_TRUE(shoot.autoshoot);
  shoot.AutoShootOff();
  EXPECT_FALSE(shoot.autoshoot);
  shoot.DualAutoShootOn();
  EXPECT_TRUE(shoot.dualHand);
  shoot.DualAutoShootOn();
  EXPECT_FALSE(shoot.dualHand);
  EXPECT_TRUE(log.Lines().empty());

  struct Case {
    bool autoshoot;
    std::size_t points;
    const char* warning;  // null: dualHand inverts
  };
  for (Case c : {Case{false, 2, "Auto Shoot açık olmalı!"}, Case{false, 1, "Auto Shoot açık olmalı!"},
                 Case{true, 1, "Atış noktası listesinin boyutu 1 den büyük olmalı!"},
                 Case{true, 0, "Atış noktası listesinin boyutu 1 den büyük olmalı!"}, Case{true, 2, nullptr}}) {
    SCOPED_TRACE(std::to_string(c.autoshoot) + " " + std::to_string(c.points));
    for (bool dualBefore : {false, true}) {
      log.Clear();
      shoot.autoshoot = c.autoshoot;
      shoot.shootPoint.resize(c.points);
      shoot.dualHand = dualBefore;
      shoot.DualAutoShootOff();
      if (c.warning) {
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, eng::LogLevel::Warning);
        EXPECT_EQ(log.Lines()[0].text, c.warning);
        EXPECT_EQ(shoot.dualHand, dualBefore);
      } else {
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(shoot.dualHand, !dualBefore);
      }
      EXPECT_EQ(shoot.autoshoot, c.autoshoot);
    }
  }
}

TEST_F(AutoShootTest, AGunOffAtStartStaysSilentEvenWhenSwitchedOnLater) {
  shoot.autoshoot = false;
  engine.Frames(5);
  shoot.AutoShootOn();  // too late: the gun only starts firing when its object starts
  EXPECT_TRUE(g.Shots(60).empty());
  EXPECT_TRUE(shoot._objectPool.empty());
  EXPECT_EQ(g.reload.childCount(), 0);
}

TEST_F(AutoShootTest, ACycleEndsAtItsNextTurnOnceSwitchedOffAndNeverSwapsKinds) {
  struct Case {
    bool dual;
    void (*change)(AutoShoot&);
    std::vector<std::pair<int, int>> later;  // (frame after the change, hand) of the later shots
    const char* what;
  };
  const std::vector<Case> cases{
      {false, [](AutoShoot& s) { s.AutoShootOff(); }, {}, "single, auto-shoot off"},
      {false, [](AutoShoot& s) { s.DualAutoShootOn(); }, {{20, 0}, {50, 0}}, "single, dual hand on: stays single"},
      {true, [](AutoShoot& s) { s.DualAutoShootOn(); }, {}, "dual, dual hand off"},
      {true, [](AutoShoot& s) { s.AutoShootOff(); }, {}, "dual, auto-shoot off"},
      {true, [](AutoShoot& s) { s.dualHand = true; }, {{20, 0}, {26, 1}, {50, 0}, {56, 1}}, "dual, unchanged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Engine e;
    Gun gun(e);
    gun.shoot.dualHand = c.dual;
    gun.Shots(11);  // shots in frames 1 and, dual, 7; the next turn is due in frame 31
    c.change(gun.shoot);
    std::vector<std::pair<int, int>> later;
    for (auto [frame, point] : gun.Shots(60)) later.emplace_back(frame, point == &gun.left ? 0 : 1);
    EXPECT_EQ(later, c.later);
    if (!c.later.empty()) continue;
    gun.shoot.autoshoot = true;  // an ended cycle stays ended
    gun.shoot.dualHand = c.dual;
    EXPECT_TRUE(gun.Shots(60).empty());
  }
}

TEST_F(AutoShootTest, AnEmptyPoolFailsAtTheFirstShotAndAMissingSecondPointAtTheSecond) {
  eng::LogCapture log;
  shoot.poolSize = 0;
  engine.Frames(40);
  EXPECT_EQ(log.Find(eng::LogLevel::Error, "the projectile pool is empty").size(), 1u);  // the cycle ended
  EXPECT_EQ(g.reload.childCount(), 0);

  eng::Engine e;
  Gun gun(e);
  gun.shoot.shootPoint.resize(1);
  gun.shoot.dualHand = true;
  log.Clear();
  e.Frames(10);  // the second hand is due in frame 7
  ASSERT_EQ(log.Find(eng::LogLevel::Error).size(), 1u);
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "out of range"));
  int out = 0;
  for (auto& p : gun.shoot._objectPool) out += p->activeSelf() ? 1 : 0;
  EXPECT_EQ(out, 1);  // the first hand did fire
  e.Frames(60);
  EXPECT_EQ(log.Find(eng::LogLevel::Error).size(), 1u);  // and the cycle is over
}

TEST_F(AutoShootTest, AProjectileDestroyedByItsOwnBehaviourIsReplacedAtTheNextShot) {
  shoot.shootSpeed = 1;
  engine.Frame();
  ASSERT_EQ(shoot._objectPool.size(), 4u);
  eng::Ref<eng::GameObject> gone = shoot._objectPool.front();
  engine.scene().Destroy(*gone);
  engine.Frames(60);  // the next shot
  EXPECT_FALSE(gone);
  EXPECT_EQ(shoot._objectPool.size(), 4u);
  for (auto& p : shoot._objectPool) EXPECT_TRUE(p);
}
