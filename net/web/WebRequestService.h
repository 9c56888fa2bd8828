#pragma once
// The app's one way onto the network. Callers build a request object of one of
// the four request classes from the service, set its address and options and
// await its Run; the service keeps one last-in-first-out stack of waiting
// requests per priority level and starts them from the per-frame schedule, at
// most `maxRunningPerPriority` per level at a time.
//
//   auto request = web.BuildRequest<EngineHttpRequestText>(0);
//   request->url = address;
//   co_await request->Run();
//   if (request->succeeded()) Use(request->text());
//
// Everything here runs on the main thread.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/placeholders/Services.h"

namespace net {

class BaseQueuedWebRequest;
class EngineHttpRequest;
class EngineHttpRequestText;
class EngineHttpRequestPost;
class EngineHttpRequestTexture;

// The start-up's parameter: the schedule that runs the loop, the highest
// level and the running budget per level.
using WebRequestServiceConfig = core::WebRequestServiceConfig;

// Called once by a started attempt when it gives its slot back, with its level.
using RequestFinishNotifier = std::function<void(int32_t)>;
// A waiting request as the service sees it: start one attempt.
using RequestRunAction = std::function<void(const RequestFinishNotifier&)>;

class WebRequestService : public core::WebRequestService {
 public:
  // `param` must be a WebRequestServiceConfig (installed by InstallServices).
  void Init(std::any param) override;

  // A new request of exactly class T, bound to this service, at the clamped
  // priority. Building does not queue.
  template <class T>
    requires(std::is_same_v<T, EngineHttpRequest> || std::is_same_v<T, EngineHttpRequestText> ||
             std::is_same_v<T, EngineHttpRequestPost> || std::is_same_v<T, EngineHttpRequestTexture>)
  std::unique_ptr<T> BuildRequest(int32_t priority) {
    return std::make_unique<T>(*this, ClampPriority(priority));
  }

  void QueueRequestRunAction(int32_t priority, RequestRunAction runAction);
  // Queues the action once `seconds` of frame time have passed (the pause
  // before a repeat of a request that repeats without limit).
  void QueueRequestRunActionAfter(int32_t priority, RequestRunAction runAction, double seconds);
  int32_t ClampPriority(int32_t priority) const;
  void OnRequestFinish(int32_t priority);
  // One pass: due delayed actions join their stacks, then each level from 0 up
  // starts what its budget allows.
  void ServiceLoop();

  int32_t maxPriority() const { return maxPriority_; }
  int32_t maxRunningPerPriority() const { return maxRunningPerPriority_; }
  int32_t running(int32_t level) const { return runningByPriority_.at(level); }
  std::size_t pending(int32_t level) const { return pendingByPriority_.at(level).size(); }

 private:
  struct Delayed {
    double due = 0;
    int32_t priority = 0;
    RequestRunAction action;
  };
  int32_t maxPriority_ = 5;
  int32_t maxRunningPerPriority_ = 5;
  std::vector<std::vector<RequestRunAction>> pendingByPriority_;
  std::vector<int32_t> runningByPriority_;
  std::vector<Delayed> delayed_;
  RequestFinishNotifier notifier_;
  std::shared_ptr<WebRequestService*> alive_;
};

}  // namespace net
