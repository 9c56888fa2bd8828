#pragma once
// A fresh run for each core test: a headless player with in-memory
// preferences, fixed clocks, and the app-wide holders cleared.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/BenchmarkService.h"
#include "core/Framework.h"
#include "core/Utils.h"
#include "platform/engine/Clock.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Log.h"

namespace coretest {

// 2024-03-10 12:00:00 UTC.
constexpr int64_t kNoonMarch10 = 1710072000000LL;

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Framework::Reset();
    core::BenchmarkService::Reset();
    core::Utils::ResetForTest();
    clock = std::make_shared<engine::FixedWallClock>(kNoonMarch10);
    engine::Clocks::SetWall(clock);
    engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(0));
    player = std::make_unique<engine::HeadlessPlayer>();
  }
  void TearDown() override {
    core::Framework::Reset();
    player.reset();
    engine::Clocks::Reset();
  }
  void AdvanceDays(double days) { clock->AdvanceMillis(std::llround(days * 86400000)); }

  std::shared_ptr<engine::FixedWallClock> clock;
  std::unique_ptr<engine::HeadlessPlayer> player;
};

}  // namespace coretest
