#pragma once
// The app's own scene on a booted headless player at 1080 × 1920: the shell
// installed as the app installs it, a scripted pointer source, and helpers to
// tap an object, draw the screen and probe its pixels (row 0 at the bottom,
// as the screen's world units run).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/InstallGame.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/InputSource.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/window/FrontEnd.h"
#include "shell/InstallShell.h"
#include "shell/RootViewController.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ResolutionService.h"

namespace shelltest {

inline constexpr int kWidth = 1080;
inline constexpr int kHeight = 1920;

class ShellTest : public uitest::UiTest {
 protected:
  ShellTest() : uitest::UiTest(kWidth, kHeight) {}
  void BeforeBoot() override {
    BeforeShell();
    game::InstallGame();
    shell::InstallShell(player->scene());
  }
  // Preferences as the device holds them before the start.
  virtual void BeforeShell() {}
  void SetUp() override {
    uitest::UiTest::SetUp();
    engine::EventSystem::Current().AddSource(input);
    ASSERT_TRUE(player->StepUntil([] { return shell::RootViewController::Instance() != nullptr; }, 120));
    root = shell::RootViewController::Instance();
    ASSERT_TRUE(root->initialised());
    // The red dots are decided 100 ms after the start; the focus drawing takes 100 ms.
    player->StepFrames(20);
  }
  void TearDown() override {
    engine::EventSystem::Current().RemoveSource(input);
    uitest::UiTest::TearDown();
  }
  float scale() { return core::Framework::GetService<ui::ResolutionService>()->GetCanvasScaleFactor(); }
  static engine::Vector2 Centre(const engine::RectTransform& rt) {
    auto c = rt.GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  static engine::Vector2 Centre(engine::SceneObject& o) { return Centre(engine::RectTransformOf(o)); }
  // A tap (down, then up the next frame) at a screen point, and frames for it to land.
  void Tap(engine::Vector2 at, int settleFrames = 12) {
    int64_t f = player->frameCount() + 1;
    input.Down(f, 0, at);
    input.Up(f + 1, 0, at);
    player->StepFrames(2 + settleFrames);
  }
  // Draws now and keeps the pixels; saves them under the build folder.
  void Draw(const std::string& file) {
    auto screen = engine::InterfaceRenderer::Current().DrawScreenNow();
    pixels = engine::Graphics::ReadPixels(*screen);
    auto dir = std::filesystem::path(BRINDLEMERE_BINARY_DIR) / "shell-screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine::SaveScreenshot(dir / file));
  }
  engine::Color32 At(float x, float y) const {
    return pixels.at(static_cast<size_t>(static_cast<int>(y)) * kWidth + static_cast<size_t>(static_cast<int>(x)));
  }
  engine::Color32 At(engine::Vector2 p) const { return At(p.x, p.y); }

  engine::ScriptedInput input;
  shell::RootViewController* root = nullptr;
  std::vector<engine::Color32> pixels;
};

// Colours compared with a little room for blending.
inline bool Near(engine::Color32 a, engine::Color b, int tolerance = 3) {
  engine::Color32 c(b);
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  return d(a.r, c.r) <= tolerance && d(a.g, c.g) <= tolerance && d(a.b, c.b) <= tolerance;
}

}  // namespace shelltest
