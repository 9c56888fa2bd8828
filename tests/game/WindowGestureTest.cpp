// The game page in a real window (an Xvfb when no display is set): the
// mouse wheel zooms about the cursor, a left drag pans, and Ctrl with a drag
// pinches. Screenshots before and after each go under the build folder.

#include <filesystem>

#include "GamePageSupport.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/window/FrontEnd.h"
#include "tests/engine/window/VirtualDisplay.h"

namespace {

constexpr int kTiles = 6;  // a checker on the picture, so that moves show

class WindowGestureTest : public gametest::GamePageTest {
 protected:
  void SetUp() override {
    gametest::GamePageTest::SetUp();
    // Over the outline place: the outline draws a blank quad until a picture is loaded.
    auto& area = *page->outlineRenderer;
    for (int y = 0; y < kTiles; ++y)
      for (int x = 0; x < kTiles; ++x) {
        auto& tile = area.CreateChild("Tile");
        auto& rt = engine::RectTransformOf(tile);
        rt.SetAnchors({x / float(kTiles), y / float(kTiles)}, {(x + 1) / float(kTiles), (y + 1) / float(kTiles)});
        rt.sizeDelta = {0, 0};
        auto& image = tile.AddComponent<engine::Image>();
        image.raycastTarget = false;
        image.color = (x + y) % 2 ? engine::Color{0.95f, 0.55f, 0.1f, 1} : engine::Color{0.3f, 0.15f, 0.45f, 1};
      }
  }
  void Frames(engine::WindowFrontEnd& window, int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(window.StepFrame(1 / 60.0));
  }
  void Push(SDL_Event e, engine::WindowFrontEnd& window) {
    e.button.windowID = SDL_GetWindowID(window.window());
    SDL_PushEvent(&e);
  }
  void Shot(const std::string& name) {
    auto dir = std::filesystem::path(BRINDLEMERE_BINARY_DIR) / "game-screenshots";
    EXPECT_TRUE(engine::SaveScreenshot(dir / name));
  }
  SDL_Event Mouse(Uint32 type, engine::Vector2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(at.x);
      e.motion.y = static_cast<int>(at.y);
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(at.x);
      e.button.y = static_cast<int>(at.y);
    }
    return e;
  }
  // A press, `steps` motions of `by` / `steps` a frame, a rest, and the release.
  void MouseDrag(engine::WindowFrontEnd& window, engine::Vector2 from, engine::Vector2 by, int steps) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, from), window);
    Frames(window, 1);
    for (int i = 1; i <= steps; ++i) {
      Push(Mouse(SDL_MOUSEMOTION, from + by * (static_cast<float>(i) / steps)), window);
      Frames(window, 1);
    }
    Frames(window, 12);  // rest, so the lift is no swipe
    Push(Mouse(SDL_MOUSEBUTTONUP, from + by), window);
    Frames(window, 2);
  }
};

TEST_F(WindowGestureTest, WheelZoomsAboutTheCursorDragPansAndCtrlDragPinches) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the X11 libraries SDL loads keep allocations past exit";
#endif
  enginetest::VirtualDisplay display;
  if (!display.ready()) GTEST_SKIP() << "no display and no Xvfb";
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::WindowFrontEnd window(*player);
  ASSERT_TRUE(window.Open("Brindlemere gestures"));
  Frames(window, 3);
  Shot("window-0-start.png");

  // The wheel: three notches up over a point left of the picture's centre.
  engine::Vector2 target = PicturePoint({0.3f, 0.5f});
  engine::Vector2 under = Normalised(target);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 1;
  engine::Vector2 cursor = window.ScreenToWindow(target);
  wheel.wheel.mouseX = static_cast<int>(cursor.x);
  wheel.wheel.mouseY = static_cast<int>(cursor.y);
  for (int notch = 0; notch < 3; ++notch) {
    wheel.wheel.windowID = SDL_GetWindowID(window.window());
    SDL_PushEvent(&wheel);
    Frames(window, 5);
  }
  Frames(window, 20);
  EXPECT_NEAR(content().localScale.x, std::pow(engine::WindowInput::kPinchStep, 3.0f), 0.02);
  engine::Vector2 nowUnder = Normalised(window.WindowToScreen(cursor));
  EXPECT_NEAR(nowUnder.x, under.x, 0.02) << "zoomed about the cursor";
  EXPECT_NEAR(nowUnder.y, under.y, 0.02);
  Shot("window-1-wheel.png");

  // A left drag pans.
  engine::Vector2 before = content().anchoredPosition();
  MouseDrag(window, window.ScreenToWindow(PicturePoint({0.5f, 0.5f})), {-120, 90}, 10);
  engine::Vector2 moved = content().anchoredPosition() - before;
  EXPECT_LT(moved.x, -60) << "window x to the left";
  EXPECT_LT(moved.y, -40) << "window y down is screen y down";
  EXPECT_FLOAT_EQ(content().localScale.x, std::pow(engine::WindowInput::kPinchStep, 3.0f));
  Shot("window-2-drag.png");

  // Ctrl and a drag outward: a second finger mirrored about the press spreads with it.
  float scale = content().localScale.x;
  SDL_SetModState(KMOD_LCTRL);
  MouseDrag(window, window.ScreenToWindow(ViewFocus()), {100, 0}, 10);
  SDL_SetModState(KMOD_NONE);
  Frames(window, 20);
  EXPECT_GT(content().localScale.x, scale * 1.5f);
  Shot("window-3-pinch.png");
}

}  // namespace
