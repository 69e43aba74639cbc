/*
 * Checks delayed tasks, toast messages, countdown labels and action clocks frame by frame. A test
 * that needs a World has its own and steps it by hand; at normal time scale sixty steps make one
 * second, so frame counts stand for exact times. The ClockText tests also replace the wall clock
 * with a value they move themselves, so wall time and world frames advance separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/World.h"
#include "shell/CPlayerPrefs.h"
#include "shell/CUtils.h"
#include "shell/ClockText.h"
#include "shell/Timer.h"
#include "shell/TimerText.h"
#include "shell/Toast.h"
#include "support/NullCanvas.h"

namespace {

void StepFrames(World& world, int frames) {
  for (int i = 0; i < frames; ++i) {
    world.Step();
  }
}

Behaviour* MakeOwner(World& world) {
  return world.CreateObject("owner")->AddComponent<Behaviour>();
}

TEST(Timer, ZeroDelayRunsOnTheNextFrameNotAtOnce) {
  World world;
  Behaviour* owner = MakeOwner(world);
  int runs = 0;
  Timer::Schedule(owner, 0, [&] { ++runs; });
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(Timer::behaviour.Get(), owner);
  world.Step();
  EXPECT_EQ(runs, 1);
  StepFrames(world, 5);
  EXPECT_EQ(runs, 1);
}

TEST(Timer, DelayCountsGameTime) {
  World world;
  Behaviour* owner = MakeOwner(world);
  std::int64_t ranAt = -1;
  Timer::Schedule(owner, 0.5f, [&] { ranAt = world.FrameCount(); });
  // Half a second is 30 frames, so the task must still be waiting after 29.
  StepFrames(world, 29);
  EXPECT_EQ(ranAt, -1);
  world.Step();
  EXPECT_EQ(ranAt, 30);

  // Slowed time stretches the wait.
  world.timeScale = 0.5f;
  ranAt = -1;
  Timer::Schedule(owner, 0.5f, [&] { ranAt = world.FrameCount(); });
  StepFrames(world, 60);
  // At half speed a frame adds 1/120 s, so 0.5 s takes 60 frames, counted from frame 30.
  EXPECT_EQ(ranAt, 90);
}

TEST(Timer, TaskEndsWithItsOwner) {
  World world;
  Behaviour* deactivated = MakeOwner(world);
  Behaviour* destroyed = MakeOwner(world);
  int runs = 0;
  Timer::Schedule(deactivated, 0.25f, [&] { ++runs; });
  Timer::Schedule(destroyed, 0.25f, [&] { ++runs; });
  world.Step();
  deactivated->gameObject()->SetActive(false);
  world.Destroy(destroyed->gameObject());
  // Three frames have passed by now, well short of the 15 that 0.25 s takes.
  StepFrames(world, 2);
  // Coming back before the delay is over does not bring the dropped task back.
  deactivated->gameObject()->SetActive(true);
  StepFrames(world, 60);
  EXPECT_EQ(runs, 0);
  // The owner scheduled last was the destroyed one, so the handle must read as empty.
  EXPECT_FALSE(Timer::behaviour);
}

// A toast object with a child for its look and an animator for the "show" flag.
Toast* MakeToast(World& world, GameObject** look = nullptr) {
  GameObject* obj = world.CreateObject("toast");
  GameObject* child = world.CreateObject("background", obj);
  // Starts hidden, so a test can see the toast switch it on.
  child->SetActive(false);
  if (look) {
    *look = child;
  }
  obj->AddComponent<Animator>();
  return obj->AddComponent<Toast>();
}

TEST(Toast, QueuedMessagesFollowOneAnotherEachForItsTimePlusTheHide) {
  World world;
  Toast* toast = MakeToast(world);
  ASSERT_EQ(Toast::instance, toast);
  toast->ShowMessage("one", 1.5f);
  toast->ShowMessage("two", 1.5f);
  toast->ShowMessage("three", 1.5f);

  // (frame, text, fully shown, on screen) at every change.
  struct Change {
    std::int64_t frame;
    std::string text;
    bool shown;
    bool showing;
    bool operator==(const Change&) const = default;
  };
  // Taken before any step: the first message must be up as soon as ShowMessage returns.
  std::vector<Change> changes = {{0, toast->messageText, toast->IsShown(), toast->isShowing}};
  for (int i = 0; i < 600; ++i) {
    world.Step();
    const Change now{world.FrameCount(), toast->messageText, toast->IsShown(), toast->isShowing};
    const Change& last = changes.back();
    // Keeps changes alone, so 600 frames shrink to a few rows.
    if (now.text != last.text || now.shown != last.shown || now.showing != last.showing) {
      changes.push_back(now);
    }
  }
  // A message is shown for 90 frames (1.5 s) and hides for 60 more, so the next one starts 150
  // frames after it: at 0, 150 and 300, with the screen clear at 450.
  EXPECT_EQ(changes, (std::vector<Change>{{0, "one", true, true},
                                          {90, "one", false, true},
                                          {150, "two", true, true},
                                          {240, "two", false, true},
                                          {300, "three", true, true},
                                          {390, "three", false, true},
                                          {450, "three", false, false}}));
  EXPECT_TRUE(toast->queue.empty());
}

TEST(Toast, ChildrenAndAnimatorFollowTheToast) {
  World world;
  GameObject* look = nullptr;
  Toast* toast = MakeToast(world, &look);
  auto* animator = toast->gameObject()->GetComponent<Animator>();
  toast->ShowMessage("Not enough rubies");
  EXPECT_TRUE(look->ActiveSelf());
  EXPECT_TRUE(animator->GetBool("show"));
  // No time was passed, so this also pins the default: the message must be hiding by frame 90.
  StepFrames(world, 90);
  EXPECT_FALSE(animator->GetBool("show"));
  EXPECT_TRUE(look->ActiveSelf());  // still fading out
  StepFrames(world, 60);
  EXPECT_FALSE(look->ActiveSelf());
  EXPECT_FALSE(toast->isShowing);

  // A message after the queue ran dry shows at once.
  toast->ShowMessage("again", 1.5f);
  EXPECT_EQ(toast->messageText, "again");
  EXPECT_TRUE(look->ActiveSelf());

  // Destroyed on the spot, so the instance can be checked without another step.
  world.DestroyImmediate(toast->gameObject());
  EXPECT_EQ(Toast::instance, nullptr);
}

TimerText* MakeTimerText(World& world) {
  return world.CreateObject("label")->AddComponent<TimerText>();
}

TEST(TimerText, FormatsByTheShownParts) {
  struct Case {
    int seconds;
    bool hour, minute, second;
    const char* text;
  };
  // 3725 s is 1 h 2 min 5 s. Without the hour part the hours are dropped, not turned into minutes:
  // "02:05", not "62:05". Hours do not wrap at a day, so 90000 s reads 25 hours.
  const Case cases[] = {
      {3725, true, true, true, "01:02:05"}, {3725, true, true, false, "01:02"},
      {3725, false, true, true, "02:05"},   {3725, false, false, false, "02:05"},
      {3725, true, false, true, "02:05"},   {90000, true, true, true, "25:00:00"},
      {0, true, true, true, "00:00:00"},    {59, false, true, true, "00:59"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TimerText::Format(c.seconds, c.hour, c.minute, c.second), c.text);
  }
}

TEST(TimerText, NegativeTimeIsStoredAsZero) {
  World world;
  TimerText* label = MakeTimerText(world);
  label->showHour = true;
  label->SetTime(-5);
  EXPECT_EQ(label->timeValue, 0);
  EXPECT_EQ(label->text, "00:00:00");
}

TEST(TimerText, CountsDownOncePerSecondThenCompletesAndStops) {
  World world;
  TimerText* label = MakeTimerText(world);
  // Set directly, not through SetTime, so the text must come from the label's own start.
  label->timeValue = 2;
  label->runOnStart = true;
  int completions = 0;
  label->onCountDownComplete = [&] { ++completions; };
  world.Step();  // starts: shows its value and runs
  EXPECT_EQ(label->text, "00:02");
  EXPECT_TRUE(label->isRunning);
  StepFrames(world, 60);
  EXPECT_EQ(label->text, "00:01");
  StepFrames(world, 60);
  EXPECT_EQ(label->text, "00:00");
  EXPECT_EQ(completions, 0);
  StepFrames(world, 60);  // one more step at zero completes it
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(label->isRunning);
  StepFrames(world, 180);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(label->timeValue, 0);
}

TEST(TimerText, CompletionHandlerMayStartAnotherCountdown) {
  World world;
  TimerText* label = MakeTimerText(world);
  int completions = 0;
  label->onCountDownComplete = [&] {
    if (++completions == 1) {
      label->SetTime(1);
      label->Run();
    }
  };
  // The value is still zero, so the first tick, 60 frames on, completes at once.
  label->Run();
  StepFrames(world, 60);  // at zero
  EXPECT_EQ(completions, 1);
  // Had the label stopped itself after calling the handler, the countdown the handler began would
  // be dead here.
  EXPECT_TRUE(label->isRunning);
  EXPECT_EQ(label->timeValue, 1);
  StepFrames(world, 60);
  EXPECT_EQ(label->timeValue, 0);
  StepFrames(world, 60);
  EXPECT_EQ(completions, 2);
  EXPECT_FALSE(label->isRunning);
}

TEST(TimerText, CountsUpAndStopHoldsTheValue) {
  World world;
  TimerText* label = MakeTimerText(world);
  label->countUp = true;
  label->Run();
  label->Run();  // a second Run must not count twice as fast
  StepFrames(world, 180);
  // Two counts running together would have reached 6.
  EXPECT_EQ(label->timeValue, 3);
  label->Stop();
  StepFrames(world, 180);
  EXPECT_EQ(label->timeValue, 3);
  EXPECT_FALSE(label->isRunning);
}

// Runs action clocks on a wall clock the test controls. `now` is in seconds and stands still
// unless a test moves it, while the visible countdown advances with world frames.
class ClockTextTest : public testing::Test {
 protected:
  void SetUp() override {
    CUtils::SetClockForTest([this] { return now; });
  }
  // The installed clock captures this fixture, so it must be removed before the fixture is gone.
  void TearDown() override { CUtils::SetClockForTest({}); }

  ClockText* MakeClock() {
    auto* clock = world.CreateObject("clock")->AddComponent<ClockText>();
    clock->action = "free_rubies";
    clock->duration = 7200;
    clock->contentWhenComplete = "FREE";
    clock->onClockComplete = [this] { ++completions; };
    return clock;
  }

  World world;
  double now = 1'000'000;
  int completions = 0;
};

TEST_F(ClockTextTest, AvailableActionShowsTheCompletedContent) {
  ClockText* clock = MakeClock();
  clock->availableFirstTime = true;
  // No frame is stepped: an available action completes inside this call.
  clock->ShowClockText();
  EXPECT_EQ(clock->text, "FREE");
  EXPECT_EQ(completions, 1);
}

TEST_F(ClockTextTest, CountsTheRemainingTimeDown) {
  CUtils::SetActionTime("free_rubies");
  now += 7198.6;  // whole seconds passed: 7198
  ClockText* clock = MakeClock();
  clock->ShowClockText();
  EXPECT_EQ(clock->remainingTime, 2);
  EXPECT_EQ(clock->text, "00:00:02");
  StepFrames(world, 60);
  EXPECT_EQ(clock->text, "00:00:01");
  EXPECT_EQ(completions, 0);
  // The clock completes on the tick that reaches zero, where TimerText takes one more.
  StepFrames(world, 60);
  EXPECT_EQ(clock->text, "FREE");
  EXPECT_EQ(completions, 1);
  StepFrames(world, 120);
  EXPECT_EQ(completions, 1);
}

TEST_F(ClockTextTest, ShowingAgainRestartsInsteadOfCountingTwice) {
  CUtils::SetActionTime("free_rubies");
  now += 7195;
  ClockText* clock = MakeClock();
  clock->ShowClockText();
  StepFrames(world, 30);
  clock->ShowClockText();
  EXPECT_EQ(clock->text, "00:00:05");
  // A leftover first count would tick 30 frames after the second show, and the text would already
  // read "00:00:03".
  StepFrames(world, 60);
  EXPECT_EQ(clock->text, "00:00:04");
  StepFrames(world, 240);
  EXPECT_EQ(clock->text, "FREE");
  EXPECT_EQ(completions, 1);
}

TEST_F(ClockTextTest, NeverStampedActionStartsItsClockNow) {
  ClockText* clock = MakeClock();
  // With no stamp and availableFirstTime left unset, the full period has to be waited out.
  clock->ShowClockText();
  EXPECT_EQ(clock->remainingTime, 7200);
  EXPECT_EQ(clock->text, "02:00:00");
  EXPECT_EQ(completions, 0);
}

TEST_F(ClockTextTest, UpdateRecomputesWithoutCounting) {
  CUtils::SetActionTime("free_rubies");
  ClockText* clock = MakeClock();
  now += 3600;
  clock->UpdateTimeClockText();
  EXPECT_EQ(clock->text, "01:00:00");
  // Two seconds of frames change nothing, since this call starts no countdown.
  StepFrames(world, 120);
  EXPECT_EQ(clock->text, "01:00:00");
}

TEST_F(ClockTextTest, StampFromAClockSetFarAheadWaitsOnePeriodAtMost) {
  // The stamp lies far beyond the range of an int, so the wait must be limited to the 7200 s
  // period.
  CPlayerPrefs::SetDouble("free_rubies_time", 1e300);
  ClockText* clock = MakeClock();
  clock->ShowClockText();
  EXPECT_EQ(clock->remainingTime, 7200);
}

}  // namespace
