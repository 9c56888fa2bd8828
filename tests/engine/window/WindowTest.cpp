// The front ends: the mouse mapping, the headless screenshot, and a real window under Xvfb
// taking scripted mouse input.

#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/window/FrontEnd.h"
#include "platform/engine/window/WindowInput.h"
#include "tests/engine/window/VirtualDisplay.h"

namespace {

using namespace engine;

std::vector<PointerInput> TakeAll(WindowInput& in, int64_t frame) {
  std::vector<PointerInput> out;
  in.Take(frame, out);
  return out;
}

// The zeroed event leaves which and windowID at 0; a test that needs a touch-made mouse or a real
// window sets them afterwards.
SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Window pixels are screen pixels with y flipped on a 100-pixel-high screen.
Vector2 Flip(Vector2 p) { return {p.x, 100 - p.y}; }

TEST(WindowInputMapping, LeftButtonIsPointerZeroWithYUp) {
  WindowInput in(Flip);
  in.Handle(Button(SDL_MOUSEBUTTONDOWN, 10, 20), 1);
  in.Handle(Motion(15, 20), 2);
  in.Handle(Button(SDL_MOUSEBUTTONUP, 15, 25), 3);
  // Events are held under the frame they were handled in. Frame 1 yields just the press; asking
  // for frame 3 then yields the move of frame 2 and the release together, so the release is e[1].
  auto e = TakeAll(in, 1);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].pointerId, 0);
  EXPECT_EQ(e[0].phase, TouchPhase::Began);
  // The press at window y 20 becomes 100 - 20 = 80.
  EXPECT_EQ(e[0].position, (Vector2{10, 80}));
  e = TakeAll(in, 3);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].phase, TouchPhase::Ended);
  EXPECT_EQ(e[1].position, (Vector2{15, 75}));
}

TEST(WindowInputMapping, CtrlAddsASecondFingerMirroredAboutThePress) {
  WindowInput in(Flip);
  // Ctrl is SDL's process-wide modifier state and not part of a mouse event, so it has to be set
  // before the events are handled.
  SDL_SetModState(KMOD_LCTRL);
  in.Handle(Button(SDL_MOUSEBUTTONDOWN, 50, 50), 1);
  in.Handle(Motion(60, 45), 2);
  in.Handle(Motion(70, 40), 3);
  // Ctrl goes up before the button does, yet the second finger must still get its Ended. Clearing
  // it also keeps the state from reaching later tests.
  SDL_SetModState(KMOD_NONE);
  in.Handle(Button(SDL_MOUSEBUTTONUP, 70, 40), 4);
  auto e = TakeAll(in, 4);
  std::vector<std::pair<int, TouchPhase>> kinds;
  for (auto& x : e) kinds.push_back({x.pointerId, x.phase});
  // At the press the mirror point would coincide with the finger, and pointer 1 begins only with
  // the first move. It also ends before pointer 0.
  EXPECT_EQ(kinds, (std::vector<std::pair<int, TouchPhase>>{{0, TouchPhase::Began},
                                                              {0, TouchPhase::Moved},
                                                              {1, TouchPhase::Began},
                                                              {0, TouchPhase::Moved},
                                                              {1, TouchPhase::Moved},
                                                              {1, TouchPhase::Ended},
                                                              {0, TouchPhase::Ended}}));
  EXPECT_EQ(e[2].position, (Vector2{40, 45})) << "press (50, 50), finger (60, 55): mirror (40, 45)";
  // The finger at window (70, 40) is at screen (70, 60); mirrored about (50, 50) that is (100 -
  // 70, 100 - 60) = (30, 40).
  EXPECT_EQ(e[4].position, (Vector2{30, 40}));
}

TEST(WindowInputMapping, WheelPinchesAboutTheCursorOverFourFrames) {
  WindowInput in(Flip);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 1;
  e.wheel.mouseX = 50;
  e.wheel.mouseY = 40;
  in.Handle(e, 5);
  // One notch plays as a two-finger gesture: press in frame 5, a step past the drag threshold in
  // 6, the spread in 7 and the release in 8. Each frame is taken separately to see its own pair of
  // events. The cursor's y of 40 flips to 60.
  auto first = TakeAll(in, 5);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].position, (Vector2{50 - WindowInput::kPinchHalfSpan, 60}));
  EXPECT_EQ(first[1].position, (Vector2{50 + WindowInput::kPinchHalfSpan, 60}));
  auto out = TakeAll(in, 6);
  ASSERT_EQ(out.size(), 2u);
  float slop = out[1].position.x - first[1].position.x;
  EXPECT_GT(slop, 10) << "each finger steps past the drag threshold before the spread counts";
  // The ratio is taken against frame 6 and not frame 5, because the threshold step has already
  // widened the pair and is not part of the zoom.
  auto spread = TakeAll(in, 7);
  ASSERT_EQ(spread.size(), 2u);
  EXPECT_NEAR((spread[1].position.x - spread[0].position.x) / (out[1].position.x - out[0].position.x),
              WindowInput::kPinchStep, 1e-4)
      << "wheel up spreads by one notch's factor";
  EXPECT_NEAR((spread[0].position.x + spread[1].position.x) / 2, 50, 1e-3) << "about the cursor";
  auto last = TakeAll(in, 8);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].phase, TouchPhase::Ended);
}

TEST(WindowInputMapping, TouchesArePointersFromZeroAndTheirMadeUpMouseIsDropped) {
  WindowInput in([](Vector2 p) { return p; });  // window pixels as they are: no window, so size 0
  auto finger = [](Uint32 type, SDL_FingerID id) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    return e;
  };
  in.Handle(finger(SDL_FINGERDOWN, 77), 1);
  in.Handle(finger(SDL_FINGERDOWN, 12), 1);
  // SDL can report a touch a second time as a mouse event marked SDL_TOUCH_MOUSEID. If this one
  // were not dropped, the list below would hold an extra Began.
  SDL_Event mouse = Button(SDL_MOUSEBUTTONDOWN, 5, 5);
  mouse.button.which = SDL_TOUCH_MOUSEID;
  in.Handle(mouse, 1);
  // Finger 12 still holds pointer 1 here, so the next finger down must reuse 0 and not move on to
  // 2.
  in.Handle(finger(SDL_FINGERUP, 77), 2);
  in.Handle(finger(SDL_FINGERDOWN, 40), 3);  // takes the freed id 0
  auto e = TakeAll(in, 3);
  std::vector<std::pair<int, TouchPhase>> kinds;
  for (auto& x : e) kinds.push_back({x.pointerId, x.phase});
  EXPECT_EQ(kinds, (std::vector<std::pair<int, TouchPhase>>{
                       {0, TouchPhase::Began}, {1, TouchPhase::Began}, {0, TouchPhase::Ended}, {0, TouchPhase::Began}}));
}

// A red square in the middle of the screen, and whether it was clicked.
class ClickCounter : public Component, public PointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// The raycaster is what lets pointer events find the square. The returned counter lives in the
// player's scene, so the player must outlive its use.
ClickCounter& BuildScene(HeadlessPlayer& player) {
  SceneObject& canvas = player.scene().Create("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<PointerRaycaster>();
  SceneObject& square = canvas.CreateChild("Square");
  square.AddComponent<Image>().color = Color::red();
  RectTransformOf(square).sizeDelta = {100, 100};
  return square.AddComponent<ClickCounter>();
}

Color32 PngPixel(const std::filesystem::path& file, int x, int yFromTop) {
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The 1 x 1 size is a placeholder, since LoadImage replaces it; height() must therefore be read
  // after loading.
  auto texture = Texture2D::Create(1, 1);
  if (!texture->LoadImage(bytes)) return {};
  // GetPixel counts rows from the bottom: in an image 960 high, 10 from the top is row 960 - 1 -
  // 10 = 949.
  return Color(texture->GetPixel(x, texture->height() - 1 - yFromTop));
}

TEST(HeadlessFrontEndRun, WritesTheLastFrameAsPng) {
  HeadlessPlayer player;
  BuildScene(player);
  auto file = std::filesystem::temp_directory_path() /
              ("brindlemere-headless-shot-" + std::to_string(getpid())) / "frame.png";  // runs may overlap
  // A picture left by an earlier run could otherwise satisfy the checks. The test does not create
  // the directory, so the run has to.
  std::filesystem::remove(file);
  FrontEndOptions o;
  o.frames = 3;
  o.screenshot = file;
  EXPECT_EQ(HeadlessFrontEnd(player).Run(o), 0);
  // (270, 480) is the middle of the 540 x 960 screen, inside the red square; (10, 10) is bare
  // background.
  EXPECT_EQ(PngPixel(file, 270, 480), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(PngPixel(file, 10, 10), (Color32{0, 0, 0, 255}));
  std::filesystem::remove_all(file.parent_path());
}

TEST(HeadlessFrontEndRun, PacesFramesToWallTimeUnlessFastAndAQuitEndsTheRunWithItsScreenshot) {
  HeadlessPlayer player;
  BuildScene(player);
  FrontEndOptions o;
  o.frames = 12;  // 0.2 s of frames at 60 a second
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(HeadlessFrontEnd(player).Run(o), 0);
  // Twelve frames last 200 ms, and the bound leaves 20 ms of slack.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(180)) << "paced by default";
  EXPECT_EQ(player.frameCount(), 12);

  o.paced = false;
  EXPECT_EQ(HeadlessFrontEnd(player).Run(o), 0);
  // frames counts per run, while the player's frameCount adds up over runs: 12 + 12 = 24.
  EXPECT_EQ(player.frameCount(), 24);

  // A quit (SIGTERM in the app) ends the run before its frames, and the screenshot is still written.
  auto file = std::filesystem::temp_directory_path() / ("brindlemere-quit-shot-" + std::to_string(getpid()) + ".png");
  std::filesystem::remove(file);
  o.frames = 1000;
  o.screenshot = file;
  // The request is made before the run starts, so no frame is stepped and the count stays at 24.
  // The picture then shows what the player's earlier frames drew.
  RequestQuit();
  EXPECT_EQ(HeadlessFrontEnd(player).Run(o), 0);
  // The request belongs to the process and not to one front end; left set, it could end later runs
  // as well.
  ClearQuitRequest();
  EXPECT_EQ(player.frameCount(), 24);
  EXPECT_EQ(PngPixel(file, 270, 480), (Color32{255, 0, 0, 255}));
  std::filesystem::remove(file);
}

TEST(WindowFrontEndRun, OpensTakesScriptedMouseInputAndShowsTheFrame) {
#if defined(__SANITIZE_ADDRESS__)
  // The X11 and message-bus libraries that SDL loads (and unloads) keep
  // allocations past exit, which the leak checker cannot attribute or
  // suppress; the plain run covers the window.
  GTEST_SKIP() << "not under AddressSanitizer";
#endif
  // Declared before the window so that it is destroyed after it: Xvfb must not stop while the
  // window is still open.
  enginetest::VirtualDisplay display;
  if (!display.ready()) GTEST_SKIP() << "no display and no Xvfb";
  // The 0 keeps a driver already chosen in the environment; otherwise the dummy one spares the
  // test a sound device.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  HeadlessPlayer player;
  ClickCounter& counter = BuildScene(player);
  WindowFrontEnd window(player);
  ASSERT_TRUE(window.Open("Brindlemere test"));
  int w = 0, h = 0;
  SDL_GetWindowSize(window.window(), &w, &h);
  EXPECT_NEAR(static_cast<double>(w) / h, 540.0 / 960.0, 0.01) << "the design aspect";
  ASSERT_TRUE(window.StepFrame(1 / 60.0));

  Vector2 centre = window.ScreenToWindow({270, 480});
  // Screen to window and back may lose a fraction of a pixel when the window is not at design
  // size, hence the tolerance of 1.
  EXPECT_NEAR(window.WindowToScreen(centre).x, 270, 1);
  SDL_Event down = Button(SDL_MOUSEBUTTONDOWN, static_cast<int>(centre.x), static_cast<int>(centre.y));
  // Pushed events go through SDL's own queue and carry the window's id, as real mouse input does.
  down.button.windowID = SDL_GetWindowID(window.window());
  SDL_PushEvent(&down);
  // Press and release are stepped in separate frames, so the player sees the button held in
  // between.
  ASSERT_TRUE(window.StepFrame(1 / 60.0));
  SDL_Event up = Button(SDL_MOUSEBUTTONUP, static_cast<int>(centre.x), static_cast<int>(centre.y));
  up.button.windowID = down.button.windowID;
  SDL_PushEvent(&up);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(window.StepFrame(1 / 60.0));
  EXPECT_EQ(counter.clicks, 1);

  auto file =
      std::filesystem::temp_directory_path() / ("brindlemere-window-shot-" + std::to_string(getpid()) + ".png");
  FrontEndOptions o;
  o.frames = 2;
  o.screenshot = file;
  // Run carries on with the window that is already open and steps two more frames before the
  // screenshot.
  EXPECT_EQ(window.Run(o), 0);
  EXPECT_EQ(PngPixel(file, 270, 480), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(PngPixel(file, 5, 5), (Color32{0, 0, 0, 255}));
  std::filesystem::remove(file);
}

}  // namespace
