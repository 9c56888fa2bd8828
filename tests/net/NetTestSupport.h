#pragma once
// A fresh run for each test of the content client: a headless player with
// in-memory preferences and fixed clocks, a registry holding the bus, the
// schedule and the web request queue, and the scripted web backend (unless a
// test talks to a real server). Bus messages about repeats are recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "core/ScheduleService.h"
#include "core/ServiceProvider.h"
#include "core/Utils.h"
#include "net/web/EngineHttpRequest.h"
#include "net/web/WebRequestService.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/web/FakeWebBackend.h"

namespace nettest {

// 2024-03-10 12:00:00 UTC.
constexpr int64_t kNoonMarch10 = 1710072000000LL;

// Registers the schedule and the web request queue (six levels, ten running
// on each, as at start-up) with the framework's registry, and says where they are.
inline void RegisterWebQueue(core::ScheduleService*& schedule, net::WebRequestService*& web) {
  auto scheduleOwned = std::make_unique<core::ScheduleService>();
  schedule = scheduleOwned.get();
  schedule->Init({});
  core::Framework::serviceProvider()->RegisterService(std::move(scheduleOwned));
  auto webOwned = std::make_unique<net::WebRequestService>();
  web = webOwned.get();
  web->Init(net::WebRequestServiceConfig{schedule, 5, 10});
  core::Framework::serviceProvider()->RegisterService(std::move(webOwned));
}

class RetryRecorder : public core::IMessageListener {
 public:
  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override {
    return {{core::BusMessageTypes::NetRetryRequest, [this](core::BusMessage& m) {
               states.push_back(static_cast<core::NetRetryRequestMessage&>(m).state);
             }}};
  }
  std::vector<std::string> states;
};

class NetTest : public ::testing::Test {
 protected:
  explicit NetTest(bool fakeBackend = true) : fakeBackend_(fakeBackend) {}

  void SetUp() override {
    core::Framework::Reset();
    core::Utils::ResetForTest();
    engine::Device::Reset();
    clock = std::make_shared<engine::FixedWallClock>(kNoonMarch10);
    engine::Clocks::SetWall(clock);
    engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(0));
    player = std::make_unique<engine::HeadlessPlayer>();
    if (fakeBackend_) {
      auto fake = std::make_unique<engine::FakeWebBackend>();
      backend = fake.get();
      engine::WebRequest::SetBackend(std::move(fake));
    }
    core::Framework::SetServiceProvider(std::make_unique<core::ServiceProvider>());
    auto busOwned = std::make_unique<core::BusService>();
    bus = busOwned.get();
    bus->Init({});
    core::Framework::serviceProvider()->RegisterService(std::move(busOwned));
    bus->AddListener(retries);
    RegisterWebQueue(schedule, web);
  }

  void TearDown() override {
    core::Framework::Reset();
    player.reset();
    engine::WebRequest::SetBackend(nullptr);
    engine::Clocks::Reset();
    engine::Device::Reset();
  }

  void Step(int frames = 1) { player->StepFrames(frames); }
  // Steps until `done` or the frame limit (a real server answers in real time).
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    return player->StepUntil(done, maxFrames, 2);
  }

  std::shared_ptr<engine::FixedWallClock> clock;
  std::unique_ptr<engine::HeadlessPlayer> player;
  engine::FakeWebBackend* backend = nullptr;
  core::BusService* bus = nullptr;
  core::ScheduleService* schedule = nullptr;
  net::WebRequestService* web = nullptr;
  RetryRecorder retries;

 private:
  bool fakeBackend_;
};

}  // namespace nettest
