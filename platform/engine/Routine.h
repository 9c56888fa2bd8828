#pragma once
// Frame-stepped routines: coroutines owned by a component and resumed by the
// frame loop. The first segment runs inside StartRoutine; each `co_await` on a
// wait (next frame, seconds of game time, end of frame, a condition) hands the
// routine back to the loop. A routine ends when it returns, throws (logged), is
// stopped by handle or name, or when its owner is disabled or destroyed.
//
//   engine::Routine Blink(Light& l) {
//     while (true) { l.Toggle(); co_await engine::WaitForSeconds(0.5); }
//   }
//   StartRoutine(Blink(light));

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/Task.h"

namespace engine {

enum class RoutineWaitKind { None, NextFrame, Seconds, EndOfFrame, Until };

struct RoutineWait {
  RoutineWaitKind kind = RoutineWaitKind::None;
  double seconds = 0;
  std::function<bool()> until;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct WaitAwaiter {
      promise_type* promise;
      RoutineWait wait;
      bool await_ready() const { return false; }
      void await_suspend(std::coroutine_handle<>) { promise->wait = std::move(wait); }
      void await_resume() const {}
    };
    WaitAwaiter await_transform(RoutineWait wait) { return WaitAwaiter{this, std::move(wait)}; }
    WaitAwaiter await_transform(DelayAwaiter d) { return WaitAwaiter{this, {RoutineWaitKind::Seconds, d.seconds, {}}}; }
    WaitAwaiter await_transform(NextFrameAwaiter) { return WaitAwaiter{this, {RoutineWaitKind::NextFrame, 0, {}}}; }
    WaitAwaiter await_transform(EndOfFrameAwaiter) { return WaitAwaiter{this, {RoutineWaitKind::EndOfFrame, 0, {}}}; }
  };

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

inline RoutineWait WaitForSeconds(double seconds) { return {RoutineWaitKind::Seconds, seconds, {}}; }
inline RoutineWait WaitForNextFrame() { return {RoutineWaitKind::NextFrame, 0, {}}; }
inline RoutineWait WaitForEndOfFrame() { return {RoutineWaitKind::EndOfFrame, 0, {}}; }
// Resumes at the first frame update (from the next frame on) at which `done` is true.
inline RoutineWait WaitUntil(std::function<bool()> done) { return {RoutineWaitKind::Until, 0, std::move(done)}; }
// Frame by frame while `holds` is true.
inline RoutineWait WaitWhile(std::function<bool()> holds) {
  return {RoutineWaitKind::Until, 0, [h = std::move(holds)] { return !h(); }};
}
// Resumes when the task has finished (its outcome is read by the routine itself).
template <class T>
RoutineWait WaitForTask(Task<T> task) {
  return WaitUntil([task] { return task.IsDone(); });
}

class Component;

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
