/*
 * Queued actions wait in one stack per level, and delayed ones in a separate list until their time
 * comes. Each pass of the loop moves due actions to their stacks, then starts actions while the
 * level's running count is under budget. The notifier handed to a started action lowers that count
 * again. Init must run first, since it sizes the stacks and counters.
 */
#include "net/web/WebRequestService.h"

#include <algorithm>
#include <utility>

#include "core/ScheduleService.h"
#include "core/Utils.h"
#include "platform/engine/FrameLoop.h"

namespace net {

namespace {

double Now() {
  auto* loop = engine::FrameLoop::TryCurrent();
  return loop ? loop->time().time : 0.0;
}

}  // namespace

void WebRequestService::Init(std::any param) {
  try {
    auto config = core::Utils::ParseAs<WebRequestServiceConfig>(param);
    maxPriority_ = config.maxPriority;
    maxRunningPerPriority_ = config.maxRunningPerPriority;
    // Levels run from 0 to maxPriority inclusive, so a maximum of 5 needs six entries.
    pendingByPriority_.assign(static_cast<std::size_t>(maxPriority_) + 1, {});
    runningByPriority_.assign(static_cast<std::size_t>(maxPriority_) + 1, 0);
    // Attempts that end after the service has gone (the app shutting down)
    // have nobody to give their slot back to.
    auto alive = std::make_shared<WebRequestService*>(this);
    alive_ = alive;
    notifier_ = [weak = std::weak_ptr<WebRequestService*>(alive)](int32_t priority) {
      if (auto service = weak.lock()) (*service)->OnRequestFinish(priority);
    };
    this->config = config;
    if (config.scheduleService) config.scheduleService->Schedule([this] { ServiceLoop(); });
    initState.Confirm();
  } catch (...) {
    initState.Fail();
  }
}

void WebRequestService::QueueRequestRunAction(int32_t priority, RequestRunAction runAction) {
  pendingByPriority_.at(static_cast<std::size_t>(ClampPriority(priority))).push_back(std::move(runAction));
}

void WebRequestService::QueueRequestRunActionAfter(int32_t priority, RequestRunAction runAction, double seconds) {
  delayed_.push_back(Delayed{Now() + seconds, ClampPriority(priority), std::move(runAction)});
}

int32_t WebRequestService::ClampPriority(int32_t priority) const {
  if (priority < 0) return 0;
  if (priority > maxPriority_) return maxPriority_;
  return priority;
}

void WebRequestService::OnRequestFinish(int32_t priority) {
  auto& running = runningByPriority_.at(static_cast<std::size_t>(ClampPriority(priority)));
  if (running > 0) --running;
}

void WebRequestService::ServiceLoop() {
  if (!delayed_.empty()) {
    double now = Now();
    // Due repeats join their stacks in the order they were delayed.
    auto due = std::stable_partition(delayed_.begin(), delayed_.end(), [now](const Delayed& d) { return d.due > now; });
    // Waiting entries stay in front and due ones go to the tail: at time 10, dues 9.5, 12, 10
    // become 12 | 9.5, 10.
    std::vector<Delayed> ready(std::make_move_iterator(due), std::make_move_iterator(delayed_.end()));
    delayed_.erase(due, delayed_.end());
    for (auto& d : ready) QueueRequestRunAction(d.priority, std::move(d.action));
  }
  for (std::size_t level = 0; level < pendingByPriority_.size(); ++level) {
    auto& stack = pendingByPriority_[level];
    while (runningByPriority_[level] < maxRunningPerPriority_ && !stack.empty()) {
      // Taken off the stack before it runs, because the call may push onto this same stack and
      // move its elements.
      RequestRunAction action = std::move(stack.back());
      stack.pop_back();
      // Counted before the call: an action may give its slot back at once, and a decrement at zero
      // would be ignored, leaving the level one too high.
      ++runningByPriority_[level];
      action(notifier_);
    }
  }
}

}  // namespace net
