// Frame-stepped routines: waits, stopping, and their owner's lifetime.

#include <gtest/gtest.h>

#include "platform/engine/HeadlessPlayer.h"

namespace {

// Steps a headless player frame by frame and checks when coroutine routines advance and what ends
// them. Starting a routine runs its body at once up to the first wait; after that the player's
// steps move it on, so the tick count tells how often Counter got past its wait. The component is
// empty because it serves only as the owner whose state decides whether its routines live.
struct Owner : engine::Component {};

engine::Routine Counter(int& ticks) {
  while (true) {
    ++ticks;
    co_await engine::WaitForSeconds(0.05);
  }
}

TEST(Routines, SecondsOfGameTimeAndStopByHandleAndName) {
  engine::HeadlessPlayer player;
  auto& owner = player.scene().Create("O").AddComponent<Owner>();
  int ticks = 0;
  auto handle = owner.StartRoutine(Counter(ticks), "Counter");
  EXPECT_EQ(ticks, 1);
  player.StepFrames(3);  // 0.05 s = 3 frames
  EXPECT_EQ(ticks, 2);
  player.StepFrames(3);
  EXPECT_EQ(ticks, 3);
  owner.StopRoutine(handle);
  EXPECT_FALSE(owner.IsRoutineRunning(handle));
  player.StepFrames(10);
  EXPECT_EQ(ticks, 3);

  // The start itself takes ticks from 3 to 4. Left running, the routine would add three more in
  // the ten frames below.
  owner.StartRoutine(Counter(ticks), "NetworkErrorNotifier");
  owner.StopRoutine("NetworkErrorNotifier");
  player.StepFrames(10);
  EXPECT_EQ(ticks, 4) << "started again after a stop, then stopped by name";
}

TEST(Routines, DeactivatingTheOwnerEndsItsRoutines) {
  engine::HeadlessPlayer player;
  auto& object = player.scene().Create("O");
  auto& owner = object.AddComponent<Owner>();
  int ticks = 0;
  auto handle = owner.StartRoutine(Counter(ticks));
  object.SetActive(false);
  EXPECT_FALSE(owner.IsRoutineRunning(handle));
  object.SetActive(true);
  player.StepFrames(20);
  EXPECT_EQ(ticks, 1) << "a routine does not come back when its owner does";

  // The same holds for a parent switched off, and for destruction.
  auto& parent = player.scene().Create("P");
  // The routine belongs to the child, so this shows that switching off the parent ends it although
  // the child's own flag is not touched.
  auto& inner = parent.CreateChild("C").AddComponent<Owner>();
  auto h2 = inner.StartRoutine(Counter(ticks));
  parent.SetActive(false);
  EXPECT_FALSE(inner.IsRoutineRunning(h2));
  parent.SetActive(true);
  auto h3 = inner.StartRoutine(Counter(ticks));
  parent.Destroy();
  player.Step();
  // Asked of the loop and not of inner, which goes with its destroyed parent.
  EXPECT_FALSE(player.loop().routines().IsRunning(h3));
}

TEST(Routines, AnExceptionEndsOnlyThatRoutine) {
  engine::HeadlessPlayer player;
  auto& owner = player.scene().Create("O").AddComponent<Owner>();
  engine::LogCapture log;
  auto bad = []() -> engine::Routine {
    co_await engine::WaitForNextFrame();
    throw std::runtime_error("routine broke");
  };
  int ticks = 0;
  auto h = owner.StartRoutine(bad());
  owner.StartRoutine(Counter(ticks));
  player.StepFrames(6);
  EXPECT_FALSE(owner.IsRoutineRunning(h));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "routine broke"));
  // One tick at the start and one for each three of the six frames: the other routine kept its
  // pace past the throw.
  EXPECT_EQ(ticks, 3);
}

TEST(Routines, WaitUntilAndARoutineStoppingItself) {
  engine::HeadlessPlayer player;
  auto& owner = player.scene().Create("O").AddComponent<Owner>();
  bool flag = false;
  int after = 0;
  engine::RoutineHandle self;
  // Kept in a named variable because a coroutine lambda reaches its captures through the closure
  // object, which must live as long as the routine. The first wait also gives self time to be
  // assigned before the body reads it.
  auto r = [&]() -> engine::Routine {
    co_await engine::WaitUntil([&] { return flag; });
    ++after;
    owner.StopRoutine(self);
    co_await engine::WaitForNextFrame();
    ++after;
  };
  self = owner.StartRoutine(r());
  player.StepFrames(3);
  EXPECT_EQ(after, 0);
  flag = true;
  player.StepFrames(3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(player.loop().routines().Count(), 0u);
}

}  // namespace
