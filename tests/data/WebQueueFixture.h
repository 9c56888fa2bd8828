#pragma once
// The app's web request queue for the picture-data tests: a registry holding
// the schedule and the queue (six levels, ten running on each, as at start-up),
// driven by the frames of the test's headless player.

#include <memory>

#include "core/Framework.h"
#include "core/ScheduleService.h"
#include "core/ServiceProvider.h"
#include "net/web/EngineHttpRequest.h"
#include "net/web/WebRequestService.h"

namespace data::test {

class WebQueue {
 public:
  WebQueue() {
    core::Framework::SetServiceProvider(std::make_unique<core::ServiceProvider>());
    auto scheduleOwned = std::make_unique<core::ScheduleService>();
    schedule = scheduleOwned.get();
    schedule->Init({});
    core::Framework::serviceProvider()->RegisterService(std::move(scheduleOwned));
    auto webOwned = std::make_unique<net::WebRequestService>();
    web = webOwned.get();
    web->Init(net::WebRequestServiceConfig{schedule, 5, 10});
    core::Framework::serviceProvider()->RegisterService(std::move(webOwned));
  }
  ~WebQueue() { core::Framework::SetServiceProvider(nullptr); }
  WebQueue(const WebQueue&) = delete;
  WebQueue& operator=(const WebQueue&) = delete;

  core::ScheduleService* schedule = nullptr;
  net::WebRequestService* web = nullptr;
};

}  // namespace data::test
