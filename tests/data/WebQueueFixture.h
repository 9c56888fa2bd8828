#pragma once
// The app's web request queue for the picture-data tests: a registry holding
// the schedule and the queue (six levels, ten running on each, as at start-up),
// driven by the frames of the test's headless player.

#include <memory>

#include "core/Framework.h"
#include "core/ServiceProvider.h"
#include "tests/net/NetTestSupport.h"

namespace data::test {

class WebQueue {
 public:
  WebQueue() {
    core::Framework::SetServiceProvider(std::make_unique<core::ServiceProvider>());
    nettest::RegisterWebQueue(schedule, web);
  }
  ~WebQueue() { core::Framework::SetServiceProvider(nullptr); }
  WebQueue(const WebQueue&) = delete;
  WebQueue& operator=(const WebQueue&) = delete;

  core::ScheduleService* schedule = nullptr;
  net::WebRequestService* web = nullptr;
};

}  // namespace data::test
