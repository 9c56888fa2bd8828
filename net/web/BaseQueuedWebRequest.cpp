#include "net/web/BaseQueuedWebRequest.h"

#include <utility>

#include "net/web/RequestSlot.h"

namespace net {

BaseQueuedWebRequest::BaseQueuedWebRequest(WebRequestService& service, int32_t priority)
    : service_(service), priority_(priority), alive_(std::make_shared<BaseQueuedWebRequest*>(this)) {}

BaseQueuedWebRequest::~BaseQueuedWebRequest() = default;

RequestRunAction BaseQueuedWebRequest::MakeRunAction() {
  return [weak = std::weak_ptr<BaseQueuedWebRequest*>(alive_), run = runNumber_,
          priority = priority_](const RequestFinishNotifier& notifier) {
    auto self = weak.lock();
    // A request destroyed while it waited, or a repeat left over from a run
    // that has ended, only gives its slot back.
    if (!self || (*self)->runNumber_ != run) {
      notifier(priority);
      return;
    }
    (*self)->ExecuteRequest(notifier);
  };
}

void BaseQueuedWebRequest::Enqueue(int32_t priority) { service_.QueueRequestRunAction(priority, MakeRunAction()); }

void BaseQueuedWebRequest::EnqueueAfter(int32_t priority, double seconds) {
  service_.QueueRequestRunActionAfter(priority, MakeRunAction(), seconds);
}

engine::Task<> BaseQueuedWebRequest::Run() {
  state_ = State::Queued;
  ++runNumber_;
  StartCompletion();
  Enqueue(priority_);
  return CompletionTask();
}

namespace {

// The base attempt has no network: it holds its slot until the end of the frame.
engine::Task<> BaseAttempt(std::weak_ptr<BaseQueuedWebRequest*> weak, std::shared_ptr<RequestSlot> slot,
                           std::function<void(BaseQueuedWebRequest&)> finish) {
  co_await engine::EndOfFrame();
  if (auto self = weak.lock()) finish(**self);
  slot->Give();
}

}  // namespace

void BaseQueuedWebRequest::ExecuteRequest(const RequestFinishNotifier& serviceNotifier) {
  auto slot = std::make_shared<RequestSlot>(serviceNotifier, priority_);
  if (state_ != State::Queued) return;
  state_ = State::Running;
  uint64_t run = runNumber_;
  BaseAttempt(alive_, slot, [run](BaseQueuedWebRequest& self) {
    if (self.state_ == State::Running && self.runNumber_ == run) {
      self.state_ = State::Finished;
      self.Signal();
    }
  }).Forget();
}

void BaseQueuedWebRequest::Dispose() {
  if (state_ == State::Idle) return;
  state_ = State::Idle;
  Signal();
}

}  // namespace net
