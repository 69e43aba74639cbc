/*
 * Plays boss levels and checks what the boss, its hearts, its attacks and its bullets do, and
 * when. One fixture launches a level record, waits until a BossA1 has started and hands it to the
 * test, which then changes its fields or calls MMMOnHit directly instead of shooting at it. The
 * other puts a ball on a path and drops single bullets on it. Both own a PlayHarness whose world a
 * test steps by hand, so delays are counted in frames and often checked just before and just after
 * they run out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bosses/BossA1.h"
#include "bosses/Bullet.h"
#include "bosses/FollowBoss.h"
#include "bosses/Rocket.h"
#include "bosses/RocketManager.h"
#include "chain/Sphere.h"
#include "chain/SphereController.h"
#include "engine/Animator.h"
#include "engine/Contacts.h"
#include "engine/World.h"
#include "observe/Snapshot.h"
#include "scenes/BossTemplates.h"
#include "session/MainController.h"
#include "shell/CurrencyController.h"
#include "support/PlayHarness.h"

namespace {

constexpr int FPS = World::FRAMES_PER_SECOND;

// Rounds to the nearest frame: at 60 frames a second 1.66 s is 99.6 frames and gives 100, where a
// plain cast would give 99.
int Frames(float seconds) {
  return int(std::lround(seconds * FPS));
}

// A play scene with a boss level: steps until the boss (or block character) is there and has
// set itself up.
class BossFight : public ::testing::Test {
 protected:
  // Returns null after recording a failure, since gtest's fatal ASSERT macros cannot be used in a
  // function that returns a value. ADD_FAILURE does not stop the test, so callers assert the
  // pointer before they use it.
  BossA1* Begin(const std::string& record) {
    if (!play.Launch(record)) {
      ADD_FAILURE() << play.error;
      return nullptr;
    }
    // The null check comes first because the boss may enter the world some time after the launch.
    if (!play.StepUntil([&] { return Boss() && Boss()->HasStarted(); }, Frames(6))) {
      ADD_FAILURE() << "no boss came";
      return nullptr;
    }
    return Boss();
  }
  // Searches the world on each call. When a level holds more than one BossA1, choose from Bosses()
  // instead.
  BossA1* Boss() const { return play.world.FindObjectOfType<BossA1>(); }
  std::vector<BossA1*> Bosses() const { return play.world.FindObjectsOfType<BossA1>(); }
  MainController& Session() const { return *MainController::instance; }
  void Seconds(float seconds) { play.Step(Frames(seconds)); }
  // Tests compare this with an earlier count: a rise means that a shot was fired.
  int Bullets() const { return int(play.world.FindObjectsOfType<Bullet>().size()); }
  GameObject& Cannon() const { return *play.world.FindWithTag("Cannon"); }
  // Steps until the boss starts a wind-up; false if none comes in `seconds`.
  bool UntilWindUp(BossA1& boss, float seconds) {
    // Only the animator's state is read, so a wind-up already under way counts too.
    return play.StepUntil([&] { return boss.anim->IsInState("Attack"); }, Frames(seconds));
  }

  PlayHarness play;
};

TEST_F(BossFight, HeartsDrainAndTheFifteenthHitWinsTwoAndAHalfSecondsLater) {
  BossA1* boss = Begin("boss_a1.json");
  ASSERT_TRUE(boss);
  ASSERT_EQ(boss->hearts.heartCount, 3);
  ASSERT_EQ(boss->hearts.heartRemain, 15);
  const float full = boss->hearts.maxWidth;
  const int rubies = CurrencyController::GetBalance();
  // Hit counts are running totals; the loop below adds only the hits still lacking. 15 units over
  // 3 hearts make 5 each, and the last heart drains first, so 6 hits leave widths of 1, 0.8 and 0.
  const struct {
    int hits;
    float widths[3];
  } checks[] = {{1, {1, 1, 0.8f}}, {5, {1, 1, 0}}, {6, {1, 0.8f, 0}}, {15, {0, 0, 0}}};
  int hits = 0;
  for (const auto& check : checks) {
    while (hits < check.hits) {
      boss->MMMOnHit();
      ++hits;
    }
    for (int heart = 0; heart < 3; ++heart) {
      EXPECT_FLOAT_EQ(boss->hearts.WidthOf(heart), full * check.widths[heart])
          << "after " << hits << " hits, heart " << heart;
    }
    EXPECT_EQ(boss->isDead, hits == 15);
  }
  // A late hit before the boss goes costs nothing more.
  boss->MMMOnHit();
  // The count does go on below zero, from 0 to -1, and the hit counter reaches 16. What must not
  // happen twice is the reward, which is checked further down.
  EXPECT_EQ(boss->hearts.heartRemain, -1);
  const nlohmann::json seen = Snapshot(play.world)["bosses"];
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["template"], BOSS_A1);
  EXPECT_EQ(seen[0]["heartRemain"], -1);
  EXPECT_EQ(seen[0]["heartCount"], 3);
  EXPECT_EQ(seen[0]["hitCounter"], 16);
  EXPECT_EQ(seen[0]["isDead"], true);
  // The template switches to hit and run on its eighth hit.
  EXPECT_EQ(seen[0]["attackType"], "HitAndRun");
  // At 60 frames a second this stops after 148 of 150 frames, with nothing paid yet; the 3 frames
  // below then carry the test just past the delay.
  play.Step(Frames(2.5f) - 2);
  EXPECT_FALSE(Session().isWin);
  EXPECT_EQ(CurrencyController::GetBalance(), rubies);
  play.Step(3);
  EXPECT_TRUE(Session().isWin);
  EXPECT_EQ(CurrencyController::GetBalance(), rubies + BossA1::REWARD_RUBIES);
  EXPECT_EQ(boss->anim->CurrentStateName(), "Die");
  // Gone 2 s after "Die", with one reward only; the level completes.
  Seconds(2.1f);
  EXPECT_TRUE(Bosses().empty());
  EXPECT_EQ(CurrencyController::GetBalance(), rubies + BossA1::REWARD_RUBIES);
  EXPECT_TRUE(SessionEnded(play.world));
}

TEST_F(BossFight, TheHitCountSwitchesBulletAndMovementOnceAndMinusOneNever) {
  BossA1* boss = Begin("boss_a1.json");
  ASSERT_TRUE(boss);
  const std::string firstBullet = boss->bullet;
  // Set before the first hit, so hits one and two must leave both fields alone and the third must
  // change both.
  boss->changeAttackAfterHits = 3;
  boss->newBullet = "BossBulletBounce";
  boss->newAttackType = AttackType::FollowPlayer;
  boss->MMMOnHit();
  boss->MMMOnHit();
  EXPECT_EQ(boss->bullet, firstBullet);
  EXPECT_EQ(boss->attackType, AttackType::AutoMove);
  boss->MMMOnHit();
  EXPECT_EQ(boss->bullet, "BossBulletBounce");
  EXPECT_EQ(boss->attackType, AttackType::FollowPlayer);

  // The first bullet and movement are put back by hand, so that another switch would show.
  boss->changeAttackAfterHits = -1;
  boss->bullet = firstBullet;
  boss->attackType = AttackType::AutoMove;
  // Three hits are already spent, so 11 more make 14, one short of the 15 that kill this boss.
  for (int i = 0; i < 11; ++i) {
    boss->MMMOnHit();
  }
  EXPECT_EQ(boss->bullet, firstBullet);
  EXPECT_EQ(boss->attackType, AttackType::AutoMove);
}

TEST_F(BossFight, ARocketMidWindUpCostsAUnitFreezesAndCagesButTheShotStillComes) {
  BossA1* boss = Begin("boss_a1.json");
  ASSERT_TRUE(boss);
  ASSERT_TRUE(UntilWindUp(*boss, 5));
  // Counted during the wind-up, so a later rise shows that its shot came in spite of the freeze.
  const int before = Bullets();
  // The rocket flies in from the cannon and the boss catches it.
  GameObject* rocket = play.world.Instantiate("Rocket", boss->gameObject()->Position());
  ASSERT_TRUE(rocket);
  // The result is not used here because the next line asserts the same condition.
  play.StepUntil([&] { return boss->isFreeze; }, 10);
  ASSERT_TRUE(boss->isFreeze);
  EXPECT_EQ(boss->hearts.heartRemain, 14);
  // By now the caught rocket must have left the world and the cage, a FollowBoss, must be in it.
  play.Step(2);
  EXPECT_TRUE(play.world.FindObjectsOfType<Rocket>().empty());
  ASSERT_EQ(play.world.FindObjectsOfType<FollowBoss>().size(), 1u);
  EXPECT_TRUE(play.StepUntil([&] { return Bullets() > before; }, Frames(0.5f)));
  const nlohmann::json seen = Snapshot(play.world);
  EXPECT_EQ(seen["bosses"][0]["isFreeze"], true);
  ASSERT_FALSE(seen["projectiles"].empty());
  EXPECT_EQ(seen["projectiles"].back()["kind"], "Bullet");
  EXPECT_EQ(seen["projectiles"].back()["tag"], "Boss2Fire");
  // Frozen: it stands still and winds up no more until the freeze is over.
  const Vec3 at = boss->gameObject()->Position();
  // Lets the wind-up that the rocket interrupted run out, so the loop below starts with a boss
  // that is not in "Attack".
  ASSERT_TRUE(play.StepUntil([&] { return !boss->anim->IsInState("Attack"); }, 10));
  int windUps = 0;
  while (boss->isFreeze) {
    const bool wasWindingUp = boss->anim->IsInState("Attack");
    play.Step();
    // Counts the change into "Attack" across one step, so a wind-up lasting many frames would add
    // one, not one per frame.
    windUps += !wasWindingUp && boss->anim->IsInState("Attack");
    EXPECT_EQ(boss->gameObject()->Position(), at);
  }
  EXPECT_EQ(windUps, 0);
  EXPECT_TRUE(play.world.FindObjectsOfType<FollowBoss>().empty());
  // The cage is gone as soon as the freeze ends, and the next wind-up must follow within a tenth
  // of a second.
  EXPECT_TRUE(UntilWindUp(*boss, 0.1f));
}

TEST_F(BossFight, HitAndRunRoamsTwoSecondsAfterEachShotThenWindsUpAtOnce) {
  BossA1* boss = Begin("boss_a1.json");
  ASSERT_TRUE(boss);
  boss->attackType = AttackType::HitAndRun;
  boss->fireDelay = 0.5f;
  std::vector<std::int64_t> shots;
  int seen = Bullets();
  for (int frame = 0; frame < Frames(12) && shots.size() < 3; ++frame) {
    play.Step();
    if (Bullets() > seen) {
      shots.push_back(play.world.FrameCount());
      // Roaming right after the shot.
      EXPECT_TRUE(boss->moving);
    }
    seen = Bullets();
  }
  ASSERT_EQ(shots.size(), 3u);
  // 2 s of roaming, the next frame's wind-up, 0.5 s of wind-up.
  for (std::size_t i = 1; i < shots.size(); ++i) {
    // At 60 frames a second that is 150 frames, give or take 2. The wait for the first shot is not
    // checked, because the boss was switched to this mode after it had already started.
    EXPECT_NEAR(double(shots[i] - shots[i - 1]), Frames(2.5f), 2) << "shot " << i;
  }
}

TEST_F(BossFight, FollowMirrorPlayerSettlesAtTheCannonsMirrorAtItsOwnHeight) {
  BossA1* boss = Begin("boss_a1.json");
  ASSERT_TRUE(boss);
  boss->attackType = AttackType::FollowMirrorPlayer;
  boss->AllowShooting = false;
  // Only x is mirrored, about x = 0: a cannon at 2 puts the boss at -2. Its height is saved first,
  // to show that it stays the same.
  const float height = boss->gameObject()->Position().y;
  Cannon().SetPosition({2, Cannon().Position().y, Cannon().Position().z});
  Seconds(2);
  const Vec3 at = boss->gameObject()->Position();
  EXPECT_NEAR(at.x, -2, 1e-3);
  EXPECT_FLOAT_EQ(at.y, height);
  EXPECT_FLOAT_EQ(at.z, 0);
}

TEST_F(BossFight, TheBlockCharacterDiesOnAnyHitPaysAndComesBackWithItsHalo) {
  BossA1* block = Begin("boss_block_char.json");
  ASSERT_TRUE(block);
  EXPECT_FALSE(block->isBoss);
  EXPECT_FALSE(block->HUD->ActiveSelf());
  EXPECT_EQ(block->nEW_BULLET_TYPE, NEW_BULLET_TYPE::IceCover);
  EXPECT_FLOAT_EQ(block->movingSpeed, 2);
  const int rubies = CurrencyController::GetBalance();
  RocketManager& rockets = *RocketManager::Instance;
  Seconds(1);
  // The second round shows that coming back restores what another death needs: one heart unit, the
  // collider and the halo. Counter and rubies go up once per round.
  for (int cycle = 1; cycle <= 2; ++cycle) {
    block->MMMOnHit();
    EXPECT_TRUE(block->isDead);
    EXPECT_EQ(block->hearts.heartRemain, 0);
    EXPECT_FALSE(block->gameObject()->GetComponent<Collider>()->enabled);
    EXPECT_FALSE(block->haoQuang->ActiveSelf());
    EXPECT_EQ(rockets.killBlockCharCounter, cycle);
    // The reward comes after the same 2.5 s as a boss's, but without a win. One frame later "Die"
    // is showing, and 2 s after that the block character is back, about 4.5 s after the hit.
    Seconds(2.5f);
    EXPECT_EQ(CurrencyController::GetBalance(), rubies + cycle * BossA1::REWARD_RUBIES);
    EXPECT_FALSE(Session().isWin);
    play.Step(1);
    EXPECT_EQ(block->anim->CurrentStateName(), "Die");
    Seconds(2);
    EXPECT_FALSE(block->isDead);
    EXPECT_EQ(block->hearts.heartRemain, 1);
    EXPECT_TRUE(block->haoQuang->ActiveSelf());
    EXPECT_TRUE(block->gameObject()->GetComponent<Collider>()->enabled);
    EXPECT_EQ(block->anim->CurrentStateName(), "Idle");
    const Vec3 at = block->gameObject()->Position();
    EXPECT_NEAR(at.x, -2, 0.05f);
    EXPECT_NEAR(at.y, 1, 0.05f);
    // It fires again by itself.
    const int bullets = Bullets();
    EXPECT_TRUE(play.StepUntil([&] { return Bullets() > bullets; }, Frames(3)));
  }
}

TEST_F(BossFight, TheSecondFormComesWhereTheFirstDiedWithItsSettingsAndOnlyItsDeathWins) {
  BossA1* first = Begin("boss_a1_second_form.json");
  ASSERT_TRUE(first);
  const int rubies = CurrencyController::GetBalance();
  Seconds(0.7f);  // off its first way point
  for (int i = 0; i < 6; ++i) {
    first->MMMOnHit();
  }
  ASSERT_TRUE(first->isDead);
  Seconds(2.5f);
  EXPECT_EQ(CurrencyController::GetBalance(), rubies + BossA1::REWARD_RUBIES);
  EXPECT_FALSE(Session().isWin);
  // Saved now, because the first form has left the world by the time the second is checked, and
  // its pointer must not be read then.
  const Vec3 place = first->gameObject()->Position();
  // At 60 frames a second 1.66 s rounds to 100 frames. After 98 there is one boss, and after 101
  // there is again just one, but a different object.
  play.Step(Frames(1.66f) - 2);
  ASSERT_EQ(Bosses().size(), 1u);
  play.Step(3);
  std::vector<BossA1*> bosses = Bosses();
  ASSERT_EQ(bosses.size(), 1u);
  BossA1* second = bosses[0];
  ASSERT_NE(second, first);
  EXPECT_EQ(second->gameObject()->name, BOSS_A1_SECOND_FORM);
  EXPECT_TRUE(Session().isSpawnedBossBienHinh);
  EXPECT_NEAR(Distance(second->gameObject()->Position(), place), 0, 0.1f);
  EXPECT_EQ(second->health, 2);
  EXPECT_FLOAT_EQ(second->movingSpeed, 1.5f);
  EXPECT_EQ(second->worldMovingPoints.size(), 3u);
  EXPECT_FLOAT_EQ(second->movingIdle, 0.25f);
  EXPECT_FLOAT_EQ(second->bulletSpeed, 3);
  EXPECT_FLOAT_EQ(second->fireDelay, 1.75f);
  // Six units, so the six hits below are just enough to kill it.
  EXPECT_EQ(second->hearts.heartRemain, 6);
  EXPECT_FALSE(Session().bossTarget);

  for (int i = 0; i < 6; ++i) {
    second->MMMOnHit();
  }
  // Just past the 2.5 s delay: the second reward is added to the first, and only now is the level
  // won.
  Seconds(2.6f);
  EXPECT_EQ(CurrencyController::GetBalance(), rubies + 2 * BossA1::REWARD_RUBIES);
  EXPECT_TRUE(Session().isWin);
}

// Only a real boss turns into the level's second form: a block character on such a level goes
// down and comes back as on any other, and the boss's own first death still transforms it.
TEST_F(BossFight, ABlockCharacterNeverTakesTheSecondFormsTurn) {
  BossA1* block = Begin("boss_block_char_and_second_form.json");
  ASSERT_TRUE(block);
  ASSERT_FALSE(block->isBoss);
  block->MMMOnHit();
  // 4.36 s covers the 2.5 s before the reward and the 1.66 s before a boss transforms, with 0.2 s
  // to spare. The block character is still down then, as it needs about 4.5 s to return.
  Seconds(2.5f + 1.66f + 0.2f);
  EXPECT_FALSE(Session().isSpawnedBossBienHinh);
  EXPECT_EQ(block->anim->CurrentStateName(), "Die");
  Seconds(2);
  EXPECT_FALSE(block->isDead);

  BossA1* boss = nullptr;
  ASSERT_TRUE(play.StepUntil(
      [&] {
        // Block characters are BossA1 objects too, so isBoss tells them apart. The conditional
        // keeps an earlier find when a later entry does not fit.
        for (BossA1* b : Bosses()) {
          boss = b->isBoss && b->HasStarted() ? b : boss;
        }
        return boss != nullptr;
      },
      Frames(5)));
  // One way point and no rest: roaming and winding up go on frame by frame.
  boss->attackType = AttackType::HitAndRun;
  Seconds(1);
  // Hits until the hearts are empty, so the test does not depend on how many units this level
  // gives the boss.
  while (boss->hearts.heartRemain > 0) {
    boss->MMMOnHit();
  }
  Seconds(2.5f + 1.66f + 0.1f);
  EXPECT_TRUE(Session().isSpawnedBossBienHinh);
  EXPECT_FALSE(Session().isWin);
}

// ---- projectiles -----------------------------------------------------------------------

class Projectiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // When an ASSERT fails in SetUp, gtest skips the test body, so no test goes on with a level
    // that did not load.
    ASSERT_TRUE(play.LaunchAndSetUp("chain_manual_line.json")) << play.error;
    // A static member, shared by all paths, so it is set again for each test.
    SphereController::attacks.changeColorRate = 0.5f;
    ball = play.PlaceChain(*play.Path(0), 120, 1, 0);
  }
  // A bullet of `type` fired at the ball (or `target`) from just above it.
  Bullet* FireAtBall(NEW_BULLET_TYPE type, Sphere* target = nullptr) {
    GameObject* aim = (target ? target : ball)->gameObject();
    const Vec3 at = aim->Position() + Vec3{0, 1, 0};
    Bullet* bullet = play.world.Instantiate("BossBullet", at)->GetComponent<Bullet>();
    // From one unit above, at speed 4, the bullet needs about a quarter of a second to reach the
    // ball's height. The half-second waits below therefore leave it time to hit or to fly past.
    bullet->Init(4, aim, BulletDirection::MoveToPlayer, type);
    return bullet;
  }
  // Compares addresses with the bullets still in the world and never reads through the pointer, so
  // it can be asked about a destroyed bullet.
  bool Gone(const Bullet* bullet) const {
    for (const Bullet* b : play.world.FindObjectsOfType<Bullet>()) {
      if (b == bullet) {
        return false;
      }
    }
    return true;
  }

  PlayHarness play;
  Sphere* ball = nullptr;
};

TEST_F(Projectiles, EachBulletTypeWorksOnARollingBallAndGoes) {
  ASSERT_TRUE(ball);
  Bullet* ice = FireAtBall(NEW_BULLET_TYPE::IceCover);
  ASSERT_TRUE(play.StepUntil([&] { return Gone(ice); }, Frames(1)));
  EXPECT_TRUE(ball->iceCover);

  Bullet* changing = FireAtBall(NEW_BULLET_TYPE::AutoChangeColor);
  ASSERT_TRUE(play.StepUntil([&] { return Gone(changing); }, Frames(1)));
  EXPECT_TRUE(ball->isAutoChangingColor);
  // A ball changing colour already takes no second change; the bullet still goes.
  Bullet* again = FireAtBall(NEW_BULLET_TYPE::AutoChangeColor);
  EXPECT_TRUE(play.StepUntil([&] { return Gone(again); }, Frames(1)));

  // Taken before the bullet is created, so the bullet's own coming and going cancels out.
  const std::size_t objects = play.world.ObjectCount();
  Bullet* recolour = FireAtBall(NEW_BULLET_TYPE::ChangeBallColor);
  ASSERT_TRUE(play.StepUntil([&] { return Gone(recolour); }, Frames(1)));
  EXPECT_TRUE(IsOrdinaryColor(ball->type));
  EXPECT_GE(play.world.ObjectCount(), objects);  // the colour burst

  // No effect: it flies through.
  Bullet* plain = FireAtBall(NEW_BULLET_TYPE::None);
  play.Step(Frames(0.5f));
  EXPECT_FALSE(Gone(plain));
}

// A pusher closes its wave: recoloured it would match and explode like a ball.
TEST_F(Projectiles, APusherKeepsItsKindUnderEveryBullet) {
  ASSERT_TRUE(ball);
  Sphere* pusher = play.Path(0)->Spawn(false, SphereType::Pusher);
  play.Step(2);
  for (const NEW_BULLET_TYPE type : {NEW_BULLET_TYPE::ChangeBallColor,
                                     NEW_BULLET_TYPE::AutoChangeColor, NEW_BULLET_TYPE::IceCover}) {
    Bullet* bullet = FireAtBall(type, pusher);
    play.Step(Frames(0.5f));
    EXPECT_FALSE(Gone(bullet)) << ToString(type);
    // A bullet that passed through is still flying. It is removed, with a step for the removal to
    // take effect, so that each type meets the pusher alone.
    play.world.Destroy(bullet->gameObject());
    play.Step(1);
  }
  EXPECT_EQ(pusher->type, SphereType::Pusher);
  EXPECT_FALSE(pusher->isAutoChangingColor);
  EXPECT_FALSE(pusher->iceCover);
}

TEST_F(Projectiles, ABulletPassesAFlyingShot) {
  ASSERT_TRUE(ball);
  // Set by hand on a ball that still belongs to the chain, and put back at the end.
  ball->status = Sphere::Status::Flying;
  Bullet* ice = FireAtBall(NEW_BULLET_TYPE::IceCover);
  play.Step(Frames(0.5f));
  EXPECT_FALSE(Gone(ice));
  EXPECT_FALSE(ball->iceCover);
  ball->status = Sphere::Status::Moving;
}

TEST_F(Projectiles, ABouncingTopDownBulletTurnsUpOnceAtMinusFiveAndLastsFiveSeconds) {
  GameObject* obj = play.world.Instantiate("BossBulletBounce", {3, 0, 0});
  Bullet* bullet = obj->GetComponent<Bullet>();
  bullet->Init(2, nullptr, BulletDirection::TopDown, NEW_BULLET_TYPE::None);
  float lowest = 0;
  int turns = 0;
  // These starting values match a bullet that begins at y = 0 and falls, so its first downward
  // step is not counted as a turn.
  float lastY = 0;
  float lastStep = -1;
  for (int frame = 0; frame < Frames(4.9f); ++frame) {
    play.Step();
    const float y = obj->Position().y;
    const float step = y - lastY;
    // Adds one whenever the direction differs from that of the step before.
    turns += (step > 0) != (lastStep > 0);
    lowest = std::min(lowest, y);
    lastY = y;
    lastStep = step;
  }
  EXPECT_EQ(turns, 1);
  // At 60 frames a second a step is 2 / 60, about 0.033, so the lowest point may miss -5 by up to
  // one step.
  EXPECT_NEAR(lowest, -5, 0.04f);
  EXPECT_FLOAT_EQ(obj->Position().x, 3);
  // At speed 2 it takes 2.5 s to fall to -5. The other 2.4 s of the 4.9 s bring it up by 4.8, to
  // -0.2.
  EXPECT_NEAR(lastY, -0.2f, 0.1f);
  EXPECT_FALSE(Gone(bullet));
  // Brings the total to 5.1 s, just over its lifetime.
  play.Step(Frames(0.2f));
  EXPECT_TRUE(Gone(bullet));
}

}  // namespace
