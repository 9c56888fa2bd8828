/*
 * Runs the player's frames either off screen or in an SDL window, and can save the final picture
 * as a PNG. Both loops test a shared atomic quit flag between frames, step the player, and write
 * the screenshot after the loop. The window path first gathers SDL events for the coming frame,
 * then steps, then copies the screen target into a streaming texture. One letterbox rectangle
 * serves both drawing and pointer mapping, so clicks land where the picture is shown. Open has to
 * succeed before window frames can run.
 */
#include "platform/engine/window/FrontEnd.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/ui/InterfaceRenderer.h"

namespace engine {

// Copies the screen through a flipping material into a temporary target of the same size and saves
// that, leaving the screen target itself as it was. The result of SavePng alone decides success; a
// directory that could not be created is not reported separately.
bool SaveScreenshot(const std::filesystem::path& file) {
  auto screen = InterfaceRenderer::Current().ScreenTarget();
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // The screen's bottom row is its row 0; a PNG starts at the top.
  auto upright = RenderTexture::Create(screen->width(), screen->height());
  Material flip(shaders::kFlipCopy);
  Graphics::Blit(screen, *upright, &flip);
  bool ok = Graphics::SavePng(*upright, file);
  upright->Release();
  if (ok) Log("Screenshot written to " + file.string());
  return ok;
}

// ---- quitting ---------------------------------------------------------------------

namespace {
// Stays set until ClearQuitRequest. A second run in the same process would otherwise step no frame
// at all.
std::atomic<bool> g_quitRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}  // namespace

void RequestQuit() { g_quitRequested.store(true); }
bool QuitRequested() { return g_quitRequested.load(); }
void ClearQuitRequest() { g_quitRequested.store(false); }

// ---- headless ------------------------------------------------------------------

int HeadlessFrontEnd::Run(const FrontEndOptions& options) {
  using Clock = std::chrono::steady_clock;
  const int frames = options.frames < 0 ? 600 : options.frames;
  // Converted to the clock's own ticks so that the deadlines below are computed in whole ticks.
  const auto frameTime = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(player_.options().frameDelta));
  const auto start = Clock::now();
  int ran = 0;
  for (; ran < frames && !QuitRequested(); ++ran) {
    // Deadlines count from the start, not from the previous frame, so delays do not add up. At
    // 1/60 s, frame 120 is due 2 s after the start; after a slow frame the next ones run without
    // sleeping until they have caught up.
    if (options.paced) std::this_thread::sleep_until(start + frameTime * ran);
    // The last frame draws for the screenshot; a quit ends after a frame, so it is drawn below.
    if (ran == frames - 1 && !options.screenshot.empty()) InterfaceRenderer::Current().CaptureNextFrame();
    player_.Step();
  }
  Log("Ran " + std::to_string(ran) + " frames headless");
  if (options.screenshot.empty()) return 0;
  // No frame ran (--frames 0) or a quit came first: draw the scene as it stands.
  if (ran < frames || frames == 0) InterfaceRenderer::Current().DrawScreenNow();
  return SaveScreenshot(options.screenshot) ? 0 : 1;
}

// ---- window ----------------------------------------------------------------------

WindowFrontEnd::WindowFrontEnd(HeadlessPlayer& player) : player_(player) {
  input_ = std::make_unique<WindowInput>([this](Vector2 p) { return WindowToScreen(p); });
}

WindowFrontEnd::~WindowFrontEnd() {
  // The event system was given a reference to input_, so it is taken out before input_ is
  // destroyed, provided the player's loop is still the current one.
  if (FrameLoop::TryCurrent() == &player_.loop()) EventSystem::Current().RemoveSource(*input_);
  // The texture belongs to the renderer and the renderer to the window, hence this order. The null
  // checks cover an Open that failed partway or never ran.
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (open_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last one out also ends SDL's own helpers (its bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
}

bool WindowFrontEnd::Open(const std::string& title) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogWarning(std::string("No window: ") + SDL_GetError());
    return false;
  }
  // Set before the window exists, so the destructor also shuts the video subsystem down when a
  // later step fails.
  open_ = true;
  const Device& d = Device::Get();
  // The design aspect, as large as fits the desktop's usable area.
  SDL_Rect usable{0, 0, d.screenWidth, d.screenHeight};
  SDL_GetDisplayUsableBounds(0, &usable);
  // The tighter side wins, with 5% left free. A 1080 x 1920 design on a usable 1920 x 1040 gives
  // min(1.689, 0.515), so the window is 556 x 988.
  double scale = std::min(usable.w * 0.95 / d.screenWidth, usable.h * 0.95 / d.screenHeight);
  if (scale <= 0) scale = 1;
  int w = std::max(1, static_cast<int>(std::lround(d.screenWidth * scale)));
  int h = std::max(1, static_cast<int>(std::lround(d.screenHeight * scale)));
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  // Accelerated drawing with vsync is tried first; the software renderer is the fallback where no
  // such renderer can be made.
  if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (window_ && !renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!window_ || !renderer_) {
    LogWarning(std::string("No window: ") + SDL_GetError());
    return false;
  }
  // Present reads the screen target after each step, so each frame has to be drawn. These three
  // calls come after the last failure exit, so a failed Open leaves drawing, input and audio
  // alone.
  InterfaceRenderer::Current().SetDrawEveryFrame(true);
  EventSystem::Current().AddSource(*input_);
  AudioMixer::Current().OpenDevice();
  Log("Window open at " + std::to_string(w) + " x " + std::to_string(h));
  return true;
}

// The largest centred rectangle of the design aspect. A 1080 x 1920 design in a 1000 x 960 window
// has scale 0.5, giving 540 x 960 at x = 230, y = 0. Without a window, the design size is used.
SDL_Rect WindowFrontEnd::FrameRect() const {
  const Device& d = Device::Get();
  int ww = d.screenWidth, wh = d.screenHeight;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  double scale = std::min(static_cast<double>(ww) / d.screenWidth, static_cast<double>(wh) / d.screenHeight);
  int w = static_cast<int>(std::lround(d.screenWidth * scale)), h = static_cast<int>(std::lround(d.screenHeight * scale));
  return SDL_Rect{(ww - w) / 2, (wh - h) / 2, w, h};
}

// With that 540 x 960 frame at x = 230, window point (500, 480) becomes (270 * 2, 1920 - 480 * 2)
// = (540, 960). Points on the black bars are not clamped: they come out below 0 or beyond the
// screen size.
Vector2 WindowFrontEnd::WindowToScreen(Vector2 p) const {
  SDL_Rect r = FrameRect();
  const Device& d = Device::Get();
  float sx = r.w > 0 ? static_cast<float>(d.screenWidth) / r.w : 1;
  float sy = r.h > 0 ? static_cast<float>(d.screenHeight) / r.h : 1;
  return {(p.x - r.x) * sx, static_cast<float>(d.screenHeight) - (p.y - r.y) * sy};
}

Vector2 WindowFrontEnd::ScreenToWindow(Vector2 p) const {
  SDL_Rect r = FrameRect();
  const Device& d = Device::Get();
  float sx = static_cast<float>(r.w) / d.screenWidth, sy = static_cast<float>(r.h) / d.screenHeight;
  return {r.x + p.x * sx, r.y + (static_cast<float>(d.screenHeight) - p.y) * sy};
}

bool WindowFrontEnd::StepFrame(double dt) {
  if (closed_ || !renderer_) return false;
  SDL_Event event;
  // Events are polled before the step, so they carry the number of the frame that is about to run.
  int64_t next = player_.frameCount() + 1;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT ||
        (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      // The rest of the queue is still drained. The flag is never reset, so later calls return
      // false at once.
      closed_ = true;
    }
    input_->Handle(event, next);
  }
  if (closed_) return false;
  // A stall of 2 s advances the player by 1/3 s only.
  player_.Step(std::min(dt, 1.0 / 3.0));
  Present();
  return true;
}

void WindowFrontEnd::Present() {
  auto screen = InterfaceRenderer::Current().ScreenTarget();
  auto pixels = Graphics::ReadPixels(*screen);
  int w = screen->width(), h = screen->height();
  // The texture follows the size of the screen target, not of the window; resizing the window
  // changes only the destination rectangle.
  if (!texture_ || textureW_ != w || textureH_ != h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    textureW_ = w;
    textureH_ = h;
  }
  if (!texture_) return;
  // ABGR8888 on a little-endian machine is the bytes R, G, B, A; rows go top first.
  std::vector<Color32> flipped(pixels.size());
  // Pixels are read bottom row first: with h = 3, row 0 here takes source row 2.
  for (int y = 0; y < h; ++y)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w, w,
                flipped.begin() + static_cast<std::ptrdiff_t>(y) * w);
  SDL_UpdateTexture(texture_, nullptr, flipped.data(), w * 4);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clearing to black paints the bars around the frame, which the copy does not cover.
  SDL_RenderClear(renderer_);
  SDL_Rect dst = FrameRect();
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

int WindowFrontEnd::Run(const FrontEndOptions& options) {
  // Taken right before the loop, so the first frame's delta is close to zero and excludes the time
  // spent opening the window.
  Uint64 last = SDL_GetPerformanceCounter();
  int ran = 0;
  while ((options.frames < 0 || ran < options.frames) && !QuitRequested()) {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    // A frame refused because the window closed neither steps nor counts, so a screenshot shows
    // the last frame that was drawn.
    if (!StepFrame(dt)) break;
    ++ran;
  }
  if (options.screenshot.empty()) return 0;
  return SaveScreenshot(options.screenshot) ? 0 : 1;
}

}  // namespace engine
