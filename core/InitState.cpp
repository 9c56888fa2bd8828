/*
 * Guards a small state machine with a lock and publishes its single outcome through a completion
 * source.
 */
#include "core/InitState.h"

#include "core/Exceptions.h"

namespace core {

bool InitState::Start() {
  std::lock_guard lock(gate_);
  if (state_ != StateEnum::NotStarted) return false;
  state_ = StateEnum::InProgress;
  return true;
}

void InitState::Confirm() {
  {
    std::lock_guard lock(gate_);
    // NotStarted passes too, so a service may confirm without having called Start.
    if (state_ != StateEnum::NotStarted && state_ != StateEnum::InProgress) return;
    state_ = StateEnum::Initialised;
  }
  // Outside the lock: the awaiters resume inline when this is the main thread.
  completion_.TrySetResult(true);
}

void InitState::Fail() {
  {
    std::lock_guard lock(gate_);
    if (state_ != StateEnum::NotStarted && state_ != StateEnum::InProgress) return;
    state_ = StateEnum::Failed;
  }
  // Awaiters of a failed start receive false, not an exception.
  completion_.TrySetResult(false);
}

void InitState::AssertOnInitializd() const {
  if (state() != StateEnum::Initialised) throw UninitializedException();
}

// Takes the non-recursive lock itself, so never call it while holding gate_.
InitState::StateEnum InitState::state() const {
  std::lock_guard lock(gate_);
  return state_;
}

}  // namespace core
