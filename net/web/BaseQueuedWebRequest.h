#pragma once
// Base of every queued request: the priority, the state and the completion
// that Run hands out. The base class itself makes no network call (an attempt
// only waits for the end of the frame); EngineHttpRequest does the real work.
// The caller that built a request owns it; the service only ever holds a run
// action that checks the request is still there.

#include <cstdint>
#include <memory>

#include "net/web/WebRequestService.h"
#include "platform/engine/Task.h"

namespace net {

class BaseQueuedWebRequest {
 public:
  enum class State { Idle = 0, Queued = 1, Running = 2, Finished = 3 };

  BaseQueuedWebRequest(WebRequestService& service, int32_t priority);
  virtual ~BaseQueuedWebRequest();
  BaseQueuedWebRequest(const BaseQueuedWebRequest&) = delete;
  BaseQueuedWebRequest& operator=(const BaseQueuedWebRequest&) = delete;

  // Stops or releases the current attempt and completes a pending Run.
  virtual void Dispose();
  // One attempt; called by the service only.
  virtual void ExecuteRequest(const RequestFinishNotifier& serviceNotifier);
  // Completes when the run has finished or the request was disposed; network
  // failures never fault it.
  virtual engine::Task<> Run();

  State state() const { return state_; }
  int32_t priority() const { return priority_; }
  WebRequestService& service() const { return service_; }

 protected:
  // Hands a run action bound to ExecuteRequest to the service.
  void Enqueue(int32_t priority);
  // The same after the repeat pause.
  void EnqueueAfter(int32_t priority, double seconds);
  void Signal() { completion_.TrySetResult(); }
  void StartCompletion() { completion_ = engine::CompletionSource<>(); }
  engine::Task<> CompletionTask() const { return completion_.GetTask(); }
  RequestRunAction MakeRunAction();

  WebRequestService& service_;
  int32_t priority_;
  State state_ = State::Idle;
  // Counts runs, so that a stale repeat or a late automatic disposal can tell
  // it belongs to a run that has already ended.
  uint64_t runNumber_ = 0;
  // Run actions and attempt callbacks hold this weakly: a request destroyed
  // while it waits only gives its slot back.
  std::shared_ptr<BaseQueuedWebRequest*> alive_;
  // Set while an attempt holds a slot, so that destruction can give it back.
  RequestFinishNotifier heldSlot_;

 private:
  engine::CompletionSource<> completion_ = engine::CompletionSource<>::Completed();
};

}  // namespace net
