#pragma once
// The two ways the app runs.
//
// HeadlessFrontEnd steps the player a number of frames off screen and draws
// only the last one, for a screenshot. By default it keeps to the player's
// frame delta in wall time (60 frames a second), as the window does, so work
// that waits on real time (the network) gets its time; unpaced, it steps as
// fast as frames run (tests, screenshots).
//
// WindowFrontEnd opens an SDL window at the design aspect (the player's
// screen size), scaled to fit the desktop, draws every frame into the
// screen target and shows it letterboxed in the window, turns the mouse into
// pointer events (WindowInput.h) and plays the audio. The frame delta is
// real time, capped at 1/3 s.
//
// Both stop after the frame in progress once RequestQuit was called.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/window/WindowInput.h"

namespace engine {

struct FrontEndOptions {
  int frames = -1;                    // < 0: headless runs 600, the window until closed
  std::filesystem::path screenshot;   // the last frame as PNG, when set
  bool paced = true;                  // headless: one frame per frame delta of wall time
};

// Asks the running front end to stop after the frame in progress, as closing
// the window does; a screenshot asked for is still written. Safe to call from
// a signal handler.
void RequestQuit();
bool QuitRequested();
// Forgets a quit request (a new run in the same process).
void ClearQuitRequest();

class HeadlessFrontEnd {
 public:
  explicit HeadlessFrontEnd(HeadlessPlayer& player) : player_(player) {}
  // Returns the process exit code: 0, or 1 when the screenshot failed.
  int Run(const FrontEndOptions& options);

 private:
  HeadlessPlayer& player_;
};

class WindowFrontEnd {
 public:
  explicit WindowFrontEnd(HeadlessPlayer& player);
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Logs why and returns false when no window can be opened.
  bool Open(const std::string& title = "Brindlemere");
  // Runs until the window closes or the frames ran; returns the exit code.
  int Run(const FrontEndOptions& options);
  // One frame: events, a step of `dt`, drawing and presenting. False once
  // the window was closed.
  bool StepFrame(double dt);

  // Window point (y down) to screen pixels (y up), through the letterbox.
  Vector2 WindowToScreen(Vector2 windowPoint) const;
  // The inverse, for tests that click at a screen point.
  Vector2 ScreenToWindow(Vector2 screenPoint) const;
  SDL_Window* window() const { return window_; }
  WindowInput& input() { return *input_; }

 private:
  void Present();
  SDL_Rect FrameRect() const;

  HeadlessPlayer& player_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  std::unique_ptr<WindowInput> input_;
  bool open_ = false;
  bool closed_ = false;
};

// Writes the screen target's current pixels as PNG; logs where, or why not.
bool SaveScreenshot(const std::filesystem::path& file);

}  // namespace engine
