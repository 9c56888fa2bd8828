// Tasks: eager start, inline and posted continuations, exceptions, frame waits.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Task.h"

namespace {

// Checks the order in which coroutine tasks run, wait, resume and fail. A task's body runs inside
// the call that creates it until it waits on something unfinished. Signalling a completion source
// resumes the waiter within that same call on the main thread, while a signal from a worker is
// queued until the player steps. Copies of a source share one state, so signalling the test's copy
// resumes a coroutine that was given its own. Failures reach whoever awaits the task or reads its
// result, and are logged when it is forgotten.
engine::Task<int> AddLater(engine::CompletionSource<int> source, std::vector<std::string>& trace) {
  trace.push_back("before wait");
  int v = co_await source.GetTask();
  trace.push_back("resumed with " + std::to_string(v));
  co_return v + 1;
}

TEST(Tasks, RunSynchronouslyUntilTheFirstRealWaitAndResumeInlineOnTheMainThread) {
  engine::HeadlessPlayer player;
  std::vector<std::string> trace;
  engine::CompletionSource<int> source;
  auto task = AddLater(source, trace);
  EXPECT_EQ(trace, (std::vector<std::string>{"before wait"}));
  EXPECT_FALSE(task.IsDone());

  trace.push_back("signal");
  EXPECT_TRUE(source.TrySetResult(41));
  trace.push_back("after signal");
  EXPECT_EQ(trace, (std::vector<std::string>{"before wait", "signal", "resumed with 41", "after signal"}));
  EXPECT_EQ(task.Result(), 42);
  EXPECT_FALSE(source.TrySetResult(7)) << "a second signal is a no-op";
  EXPECT_EQ(source.GetTask().Result(), 41);
}

TEST(Tasks, AwaitersResumeInTheOrderTheyBeganToWait) {
  engine::HeadlessPlayer player;
  engine::CompletionSource<> gate;
  std::vector<int> order;
  // The closure has a name because the coroutines use its captures after the calls that started
  // them have returned; a temporary would be gone by then.
  auto waiter = [&](int n) -> engine::Task<> {
    co_await gate.GetTask();
    order.push_back(n);
  };
  // Declarators are initialised from left to right, so the three waits are registered as 1, 2, 3.
  auto a = waiter(1), b = waiter(2), c = waiter(3);
  gate.TrySetResult();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(Tasks, ASourceSignalledOnAWorkerPostsItsContinuationToTheMainQueue) {
  engine::HeadlessPlayer player;
  engine::CompletionSource<int> source;
  std::thread::id resumedOn;
  std::vector<std::string> trace;
  auto taskBody = [&]() -> engine::Task<> {
    co_await source.GetTask();
    resumedOn = std::this_thread::get_id();
  };
  auto task = taskBody();
  std::thread worker([&] { source.TrySetResult(5); });
  // Joining first makes sure the signal has been given, so an unfinished task below means a queued
  // continuation and not a slow thread.
  worker.join();
  EXPECT_FALSE(task.IsDone()) << "nothing may resume on the worker";
  player.Step();
  EXPECT_TRUE(task.IsDone());
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(Tasks, RunOnWorkerComesBackToTheMainThread) {
  engine::HeadlessPlayer player;
  std::thread::id workerId;
  auto taskBody = [&]() -> engine::Task<int> {
    int v = co_await engine::RunOnWorker([&] {
      workerId = std::this_thread::get_id();
      return 6 * 7;
    });
    EXPECT_TRUE(engine::IsMainThread());
    co_return v;
  };
  auto task = taskBody();
  // The worker takes real time, so the number of frames is not known in advance and the player
  // steps until the task is done.
  ASSERT_TRUE(player.StepUntil([&] { return task.IsDone(); }, 500, 1));
  EXPECT_EQ(task.Result(), 42);
  EXPECT_NE(workerId, std::this_thread::get_id());
}

// A type of its own, so the tests can tell that the exception keeps its exact type between tasks
// and not just its message.
struct Oops : engine::TracedException {
  using TracedException::TracedException;
};

// The gate decides when the failure happens. A completed one skips the wait, so the task is
// already faulted when the call returns, though the call itself does not throw; an open one delays
// the fault until it is signalled.
engine::Task<int> Fails(engine::CompletionSource<> gate) {
  co_await gate.GetTask();
  throw Oops("package is damaged");
}

TEST(Tasks, ExceptionsCrossCoAwait) {
  engine::HeadlessPlayer player;
  engine::CompletionSource<> gate;
  std::string caught;
  auto outerBody = [&]() -> engine::Task<> {
    try {
      co_await Fails(gate);
    } catch (const Oops& e) {
      caught = e.what();
    }
  };
  auto outer = outerBody();
  gate.TrySetResult();
  EXPECT_TRUE(outer.IsDone());
  // The inner failure was caught inside the outer body, so the outer task counts as a normal
  // finish.
  EXPECT_FALSE(outer.IsFaulted());
  EXPECT_EQ(caught, "package is damaged");

  auto failed = Fails(engine::CompletionSource<>::Completed());
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.Result(), Oops);

  // WhenAll waits for all and rethrows the first failure.
  engine::CompletionSource<> late;
  bool lateDone = false;
  auto failing = []() -> engine::Task<> { co_await Fails(engine::CompletionSource<>::Completed()); };
  auto waiting = [&]() -> engine::Task<> {
    co_await late.GetTask();
    lateDone = true;
  };
  // The first task has already failed here, so the unfinished result below shows that a failure
  // does not cut the wait short.
  auto all = engine::WhenAll(std::vector<engine::Task<>>{failing(), waiting()});
  EXPECT_FALSE(all.IsDone());
  late.TrySetResult();
  EXPECT_TRUE(lateDone);
  EXPECT_THROW(all.Result(), Oops);
}

TEST(Tasks, ForgottenFailureIsLogged) {
  engine::HeadlessPlayer player;
  engine::LogCapture log;
  // The gate is already complete, so the failure exists before Forget is called and the log can be
  // read without a step.
  Fails(engine::CompletionSource<>::Completed()).Forget();
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unhandled exception in an asynchronous routine"));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "package is damaged"));
}

TEST(Tasks, AThrowingContinuationIsLoggedAndTheOtherWaitersStillRun) {
  engine::HeadlessPlayer player;
  engine::LogCapture log;
  engine::CompletionSource<> gate;
  std::vector<std::string> ran;
  auto waiter = [&](std::string name) -> engine::Task<> {
    co_await gate.GetTask();
    ran.push_back(name);
  };
  auto first = waiter("first");
  // Registered between the two waiters, so the entries that follow it in the list prove that the
  // throw did not stop the round.
  gate.GetTask().ContinueWith([] { throw std::runtime_error("the callback broke"); });
  auto last = waiter("last");
  gate.GetTask().ContinueWith([&] { ran.push_back("callback"); });
  EXPECT_NO_THROW(gate.TrySetResult()) << "the signaller is not the one that failed";
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "last", "callback"}));
  EXPECT_TRUE(last.IsDone());
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "A task continuation ended by an exception"));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "the callback broke"));

  // On a finished task the callback runs at once, and is guarded the same way.
  log.Clear();
  EXPECT_NO_THROW(gate.GetTask().ContinueWith([] { throw std::runtime_error("late and broken"); }));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "late and broken"));
}

// The child process exits with 0 only if the task finished and the second continuation ran, so a
// terminated process and a skipped continuation both fail the test.
TEST(TasksDeathTest, AThrowingContinuationOfAFinishingCoroutineDoesNotEndTheProcess) {
  // In this style the child runs the test binary afresh instead of going on from a bare fork,
  // which is unreliable once a process has started threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The continuation runs from the coroutine's final awaiter, which is noexcept:
  // an exception leaving it would terminate the process.
  EXPECT_EXIT(
      {
        engine::HeadlessPlayer player;
        engine::CompletionSource<> gate;
        bool laterRan = false;
        auto body = [&]() -> engine::Task<> { co_await gate.GetTask(); };
        auto task = body();
        task.ContinueWith([] { throw std::runtime_error("thrown from a continuation"); });
        task.ContinueWith([&] { laterRan = true; });
        gate.TrySetResult();
        std::exit(task.IsDone() && laterRan ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Tasks, DelayIsMeasuredOnFrameTimeAndStopsWithTheTimeScale) {
  engine::HeadlessPlayer player;  // 1/60 s frames
  bool done = false;
  auto taskBody = [&]() -> engine::Task<> {
    co_await engine::Delay(100);
    done = true;
  };
  auto task = taskBody();
  player.StepFrames(5);
  EXPECT_FALSE(done) << "5 frames are 83 ms";
  // The 83 ms gathered so far must survive the pause: if they were lost, the single frame after it
  // would bring only about 17 ms.
  player.loop().time().timeScale = 0;
  player.StepFrames(30);
  EXPECT_FALSE(done) << "no game time passes at time scale 0";
  player.loop().time().timeScale = 1;
  player.Step();
  EXPECT_TRUE(done) << "the sixth frame of game time reaches 100 ms";

  // A delay never completes in the frame it began, even when one long frame covers it.
  bool zero = false;
  auto t0Body = [&]() -> engine::Task<> {
    co_await engine::Delay(0);
    zero = true;
  };
  auto t0 = t0Body();
  EXPECT_FALSE(zero);
  player.Step(2.5);
  EXPECT_TRUE(zero);
}

TEST(Tasks, NextFrameAndEndOfFrame) {
  engine::HeadlessPlayer player;
  std::vector<int64_t> frames;
  auto taskBody = [&]() -> engine::Task<> {
    co_await engine::NextFrame();
    frames.push_back(engine::GameTime().frameCount);
    co_await engine::EndOfFrame();
    // Packs two values into one number: 19 is frame 1 times ten plus a loop step of 9. Both
    // entries carry frame 1, so the wait for the end of the frame finishes in the frame where it
    // began.
    frames.push_back(engine::GameTime().frameCount * 10 + player.loop().Step());
  };
  auto task = taskBody();
  player.Step();
  EXPECT_EQ(frames, (std::vector<int64_t>{1, 19}));
}

}  // namespace
