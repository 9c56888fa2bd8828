#pragma once
// A started app for the interface toolkit's tests: a headless player, the
// toolkit's services installed, and the start-up run to completion, so
// components find the real services the way they do in the app.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Boot.h"
#include "core/BootFactories.h"
#include "core/Booter.h"
#include "core/BusService.h"
#include "core/Framework.h"
#include "core/IMessageListener.h"
#include "platform/engine/HeadlessPlayer.h"
#include "ui/InstallUi.h"

namespace uitest {

// Records the bus messages of the given types.
class BusRecorder : public core::IMessageListener {
 public:
  explicit BusRecorder(std::vector<core::BusMessageTypes> types) : types_(std::move(types)) {}
  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override {
    std::vector<core::HandlerTuple> out;
    for (auto t : types_)
      out.push_back({t, [this](core::BusMessage& m) {
                       seen.push_back(m.enumType);
                       onMessage(m);
                     }});
    return out;
  }
  std::function<void(core::BusMessage&)> onMessage = [](core::BusMessage&) {};
  std::vector<core::BusMessageTypes> seen;

 private:
  std::vector<core::BusMessageTypes> types_;
};

class UiTest : public ::testing::Test {
 protected:
  explicit UiTest(int screenWidth = 540, int screenHeight = 960) {
    options.screenWidth = screenWidth;
    options.screenHeight = screenHeight;
  }
  void SetUp() override {
    core::Boot::ResetForTest();
    core::Framework::Reset();
    player = std::make_unique<engine::HeadlessPlayer>(options);
    BeforeBoot();
    ui::InstallUi();
    core::InstallBooter(player->scene());
    ASSERT_TRUE(player->StepUntil([] { return core::Boot::complete().IsDone(); }, 600));
  }
  void TearDown() override {
    player->StepFrames(1);
    player.reset();
    core::Boot::ResetForTest();
    core::Framework::Reset();
    core::BootFactories::Clear();
  }
  // The device as the start-up finds it (safe area, screen).
  virtual void BeforeBoot() {}
  core::BusService& bus() { return *core::Framework::GetService<core::BusService>(); }

  engine::PlayerOptions options;
  std::unique_ptr<engine::HeadlessPlayer> player;
};

}  // namespace uitest
