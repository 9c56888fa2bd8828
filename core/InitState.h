#pragma once
// The initialisation state of a service (and of the start-up itself): one
// task that completes exactly once, true when confirmed, false when failed.
// It has its own lock so that a service may confirm from a worker thread; the
// awaiters then resume on the main thread.

#include <cstdint>
#include <mutex>

#include "platform/engine/Task.h"

namespace core {

class InitState {
 public:
  enum class StateEnum : int32_t { NotStarted = 0, InProgress = 1, Failed = 2, Initialised = 3 };

  // NotStarted -> InProgress; false (and no change) from any other state.
  bool Start();
  // The first of Confirm and Fail wins; later calls do nothing.
  void Confirm();
  void Fail();
  engine::Task<bool> InitTask() const { return completion_.GetTask(); }
  // Throws UninitializedException unless Initialised.
  void AssertOnInitializd() const;
  StateEnum state() const;

 private:
  mutable std::mutex gate_;
  StateEnum state_ = StateEnum::NotStarted;
  engine::CompletionSource<bool> completion_;
};

}  // namespace core
