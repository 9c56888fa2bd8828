#pragma once
// Awaitable work. A `Task<T>` is a C++20 coroutine that starts eagerly: it runs
// synchronously inside the call up to its first real wait. Every continuation
// runs on the main thread: a task or completion source finished on the main
// thread resumes its awaiters inline, in the order they began to wait; one
// finished on a worker posts them to the main queue. Exceptions travel through
// `co_await`. There is no cancellation.
//
// A coroutine lambda keeps its captures in the closure object, not in the
// coroutine frame: keep the lambda alive while its task runs
// (`auto body = [&]() -> Task<> {...}; auto task = body();`), never
// `[&]() -> Task<> {...}()`.

#include <coroutine>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/MainQueue.h"

namespace engine {

// Runs someone else's callback where no exception may pass (a final awaiter,
// a completion signalled on the main thread, a destructor): a throw is logged,
// after the line `what`, and goes no further, so the callbacks after it run.
inline void RunGuarded(const std::function<void()>& callback, std::string_view what) noexcept {
  try {
    callback();
  } catch (...) {
    try {
      Logger::Get().Log(LogType::Error, std::string(what));
      Logger::Get().LogException(std::current_exception());
    } catch (...) {
      std::fputs("A failure could not be logged\n", stderr);
    }
  }
}

template <class T = void>
class Task;
template <class T = void>
class CompletionSource;

namespace detail {

struct Unit {};
inline constexpr const char* kContinuationFailed = "A task continuation ended by an exception";
template <class T>
using StoredType = std::conditional_t<std::is_void_v<T>, Unit, T>;

// The shared result of a task: set once, then every waiting continuation runs.
template <class T>
class TaskState {
 public:
  using Stored = StoredType<T>;

  bool IsDone() const {
    std::lock_guard lock(mutex_);
    return done_;
  }

  bool TrySetValue(Stored value) {
    {
      std::lock_guard lock(mutex_);
      if (done_ || pending_) return false;
      value_.emplace(std::move(value));
      pending_ = true;
    }
    Finish();
    return true;
  }

  bool TrySetException(std::exception_ptr error) {
    {
      std::lock_guard lock(mutex_);
      if (done_ || pending_) return false;
      error_ = std::move(error);
      pending_ = true;
    }
    Finish();
    return true;
  }

  // Stores the outcome without running continuations yet (the coroutine frame
  // is destroyed first, then Finish runs them).
  void StoreValue(Stored value) {
    std::lock_guard lock(mutex_);
    value_.emplace(std::move(value));
    pending_ = true;
  }
  void StoreException(std::exception_ptr error) {
    std::lock_guard lock(mutex_);
    error_ = std::move(error);
    pending_ = true;
  }

  // Runs every waiting continuation, each guarded: one that throws is logged
  // and the others still run (the main queue guards the posted ones).
  void Finish() {
    std::vector<std::function<void()>> continuations;
    {
      std::lock_guard lock(mutex_);
      done_ = true;
      continuations.swap(continuations_);
    }
    if (IsMainThread()) {
      for (auto& c : continuations) RunGuarded(c, kContinuationFailed);
    } else {
      for (auto& c : continuations) MainQueue::Get().Post(std::move(c));
    }
  }

  // Runs `continuation` when the task is done: at once (inline) if it already
  // is. Either way a throwing continuation is logged, never passed on.
  void OnDone(std::function<void()> continuation) {
    {
      std::lock_guard lock(mutex_);
      if (!done_) {
        continuations_.push_back(std::move(continuation));
        return;
      }
    }
    RunGuarded(continuation, kContinuationFailed);
  }

  // Returns false when already done (the awaiter then does not suspend).
  bool TryAddContinuation(std::function<void()> continuation) {
    std::lock_guard lock(mutex_);
    if (done_) return false;
    continuations_.push_back(std::move(continuation));
    return true;
  }

  bool IsFaulted() const {
    std::lock_guard lock(mutex_);
    return done_ && error_ != nullptr;
  }

  std::exception_ptr Error() const {
    std::lock_guard lock(mutex_);
    return error_;
  }

  Stored Get() {
    std::lock_guard lock(mutex_);
    if (!done_) throw std::logic_error("task is not finished");
    if (error_) std::rethrow_exception(error_);
    if constexpr (std::is_copy_constructible_v<Stored>) {
      return *value_;
    } else {
      return std::move(*value_);
    }
  }

 private:
  mutable std::mutex mutex_;
  bool done_ = false;
  bool pending_ = false;
  std::optional<Stored> value_;
  std::exception_ptr error_;
  std::vector<std::function<void()>> continuations_;
};

template <class T>
struct TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::suspend_never initial_suspend() noexcept { return {}; }

  // Destroys the coroutine frame (its locals) before the awaiters resume.
  // Nothing may leave this noexcept step: continuations are guarded one by one,
  // and a failure to post them (from a worker) is logged.
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> handle) noexcept {
      auto state = handle.promise().state;
      handle.destroy();
      RunGuarded([&state] { state->Finish(); }, kContinuationFailed);
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }

  void unhandled_exception() { state->StoreException(std::current_exception()); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
  Task<T> get_return_object();
  template <class U>
  void return_value(U&& value) {
    this->state->StoreValue(T(std::forward<U>(value)));
  }
};

template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
  Task<void> get_return_object();
  void return_void() { state->StoreValue(Unit{}); }
};

}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using State = detail::TaskState<T>;

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  static Task FromException(std::exception_ptr error) {
    auto state = std::make_shared<State>();
    state->TrySetException(std::move(error));
    return Task(state);
  }

  bool Valid() const { return state_ != nullptr; }
  bool IsDone() const { return state_ && state_->IsDone(); }
  bool IsFaulted() const { return state_ && state_->IsFaulted(); }
  std::exception_ptr Error() const { return state_ ? state_->Error() : nullptr; }

  // The result of a finished task; rethrows its exception.
  decltype(auto) Result() const {
    if (!state_) throw std::logic_error("empty task");
    if constexpr (std::is_void_v<T>) {
      state_->Get();
    } else {
      return state_->Get();
    }
  }

  // Fire and forget: a failure is logged as an unhandled exception.
  void Forget() const {
    if (!state_) return;
    auto state = state_;
    state_->OnDone([state] {
      if (auto error = state->Error()) {
        Logger::Get().Log(LogType::Error, "Unhandled exception in an asynchronous routine");
        Logger::Get().LogException(error);
      }
    });
  }

  // Runs `callback` on the main thread when the task finishes (at once if it
  // has). A throwing callback is logged; the task's other waiters still run.
  void ContinueWith(std::function<void()> callback) const {
    if (state_) state_->OnDone(std::move(callback));
  }

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() const { return state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> handle) {
      return state->TryAddContinuation([handle] { handle.resume(); });
    }
    decltype(auto) await_resume() {
      if constexpr (std::is_void_v<T>) {
        state->Get();
      } else {
        return state->Get();
      }
    }
  };

  Awaiter operator co_await() const {
    if (!state_) throw std::logic_error("awaiting an empty task");
    return Awaiter{state_};
  }

 private:
  std::shared_ptr<State> state_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
  return Task<T>(this->state);
}
inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(this->state); }
}  // namespace detail

// A one-shot completion: the first result wins, later ones are ignored.
template <class T>
class CompletionSource {
 public:
  using State = detail::TaskState<T>;
  CompletionSource() : state_(std::make_shared<State>()) {}

  static CompletionSource Completed(detail::StoredType<T> value = {}) {
    CompletionSource source;
    source.state_->TrySetValue(std::move(value));
    return source;
  }

  template <class U = T>
    requires(!std::is_void_v<U>)
  bool TrySetResult(U value) {
    return state_->TrySetValue(std::move(value));
  }
  template <class U = T>
    requires std::is_void_v<U>
  bool TrySetResult() {
    return state_->TrySetValue(detail::Unit{});
  }
  bool TrySetException(std::exception_ptr error) { return state_->TrySetException(std::move(error)); }
  bool IsCompleted() const { return state_->IsDone(); }

  Task<T> GetTask() const { return Task<T>(state_); }

 private:
  std::shared_ptr<State> state_;
};

template <class T>
Task<T> FromResult(T value) {
  return CompletionSource<T>::Completed(std::move(value)).GetTask();
}
inline Task<> CompletedTask() { return CompletionSource<>::Completed().GetTask(); }

// Waits for every task; the first failure (in list order) is rethrown after all finished.
Task<> WhenAll(std::vector<Task<>> tasks);

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      results.push_back(co_await t);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
  co_return results;
}

// Frame waits, usable from tasks and from frame-stepped routines.
// Delay: `ms` milliseconds of frame time, checked at each frame's update.
struct DelayAwaiter {
  double seconds;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const {}
};
inline DelayAwaiter Delay(int milliseconds) { return DelayAwaiter{milliseconds / 1000.0}; }

struct NextFrameAwaiter {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const {}
};
inline NextFrameAwaiter NextFrame() { return {}; }
// Yield once to the frame loop: resumes in the next frame.
inline NextFrameAwaiter Yield() { return {}; }

struct EndOfFrameAwaiter {
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> handle);
  void await_resume() const {}
};
inline EndOfFrameAwaiter EndOfFrame() { return {}; }

// Posts `work` to the worker pool. The returned task finishes on the main thread.
void PostToWorker(std::function<void()> work);

template <class F>
auto RunOnWorker(F work) -> Task<std::invoke_result_t<F>> {
  using R = std::invoke_result_t<F>;
  CompletionSource<R> source;
  PostToWorker([source, work = std::move(work)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        work();
        source.TrySetResult();
      } else {
        source.TrySetResult(work());
      }
    } catch (...) {
      source.TrySetException(std::current_exception());
    }
  });
  return source.GetTask();
}

}  // namespace engine
