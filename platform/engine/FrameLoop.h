#pragma once
// The explicit frame loop. One Step(dt):
//   1 advance the clocks          6 tweens (hooks: Tweens)
//   2 input, platform, main queue  7 late updates
//   3 starts                       8 interface rebuild and drawing (hooks: Render)
//   4 updates                      9 end-of-frame waits
//   5 routines, delays, queue      10 destructions, then hooks: Finish (preferences)
// Platform facilities plug in as hooks; tests step the loop through the
// headless player with a fixed delta.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace engine {

struct Time {
  double deltaTime = 0;          // scaled seconds of this frame
  double unscaledDeltaTime = 0;
  double time = 0;               // scaled seconds since start, at the start of this frame
  double unscaledTime = 0;
  double timeScale = 1;
  int64_t frameCount = 0;
  double realtimeSinceStartup() const;
};

enum class FramePhase { Input, Platform, Tweens, Render, Finish };

// Runs the routines of every component; owned by the loop.
class RoutineRunner {
 public:
  RoutineHandle Start(Component& owner, Routine routine, std::string name);
  void Stop(RoutineHandle handle);
  void StopNamed(Component& owner, const std::string& name);
  void StopAll(Component& owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const { return entries_.size(); }

  void StepFrame(const Time& time);  // step 5
  void StepEndOfFrame();             // step 9
  void Clear();

 private:
  struct Entry {
    uint64_t id;
    Component* owner;
    std::string name;
    std::coroutine_handle<Routine::promise_type> handle;
    int64_t waitFrame = 0;   // frame in which the current wait began
    double waitStart = 0;    // game time at which it began
    bool running = false;    // inside a resume
    bool stopped = false;
  };
  void Resume(uint64_t id);
  void Finish(std::map<uint64_t, Entry>::iterator it);
  std::map<uint64_t, Entry> entries_;  // ids grow, so the map keeps start order
  uint64_t nextId_ = 1;
  const Time* time_ = nullptr;
};

class FrameLoop {
 public:
  FrameLoop();
  ~FrameLoop();
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The loop of this run; throws when there is none.
  static FrameLoop& Current();
  static FrameLoop* TryCurrent();

  void Step(double dt);
  // Step 1's delta for the next frame only (a test's long frame).
  void SetNextDelta(double dt) { nextDelta_ = dt; }

  Time& time() { return time_; }
  Scene& scene() { return *scene_; }
  RoutineRunner& routines() { return routines_; }
  bool InFrame() const { return inFrame_; }
  int Step() const { return step_; }  // the step being run, 0 outside a frame

  // Destroys every object of the scene now, with their callbacks, and stops
  // the routines (the teardown's first step).
  void DestroyScene();

  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  // Waits used by the awaiters of Task.h.
  void AddDelay(double seconds, std::coroutine_handle<> handle);
  void AddNextFrame(std::coroutine_handle<> handle);
  void AddEndOfFrame(std::coroutine_handle<> handle);
  void Pause(bool paused);

 private:
  void RunHooks(FramePhase phase);
  void RunDueWaits();

  struct Hook {
    int id;
    FramePhase phase;
    std::function<void()> fn;
  };
  struct Wait {
    std::coroutine_handle<> handle;
    int64_t frame;
    double start;
    double seconds;  // < 0: next frame
  };
  Time time_;
  std::unique_ptr<Scene> scene_;
  RoutineRunner routines_;
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  std::vector<Wait> waits_;
  std::vector<std::coroutine_handle<>> endOfFrame_;
  double nextDelta_ = -1;
  bool inFrame_ = false;
  int step_ = 0;
  FrameLoop* previous_ = nullptr;
};

// The current loop's clock.
inline Time& GameTime() { return FrameLoop::Current().time(); }

}  // namespace engine
