#pragma once
// One started attempt's place in its level's budget. It is given back exactly
// once: by the attempt when it ends, or, when the request is destroyed first,
// by whatever still holds the slot going away.

#include <cstdint>
#include <utility>

#include "net/web/WebRequestService.h"

namespace net {

class RequestSlot {
 public:
  RequestSlot(RequestFinishNotifier notifier, int32_t priority) : notifier_(std::move(notifier)), priority_(priority) {}
  ~RequestSlot() { Give(); }
  RequestSlot(const RequestSlot&) = delete;
  RequestSlot& operator=(const RequestSlot&) = delete;

  void Give() {
    if (!notifier_) return;
    auto notifier = std::move(notifier_);
    notifier_ = nullptr;
    notifier(priority_);
  }

 private:
  RequestFinishNotifier notifier_;
  int32_t priority_;
};

}  // namespace net
