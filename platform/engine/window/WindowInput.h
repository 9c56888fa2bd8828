#pragma once
// Turns the window's mouse into pointer events:
// - the left button is pointer 0;
// - holding Ctrl during a press adds pointer 1, mirrored about the press
//   point, to make pinches with one mouse;
// - the wheel makes a short two-finger pinch about the cursor (out for
//   wheel up, in for wheel down) over three frames.
// Window coordinates (y down) become screen pixels (y up) through the
// mapping the front end gives, which knows where the frame is drawn.

#include <SDL.h>

#include <deque>
#include <functional>
#include <optional>

#include "platform/engine/input/InputSource.h"

namespace engine {

class WindowInput : public InputSource {
 public:
  // Window point (pixels, y down) to screen pixels (y up).
  using Mapping = std::function<Vector2(Vector2)>;
  explicit WindowInput(Mapping mapping) : mapping_(std::move(mapping)) {}

  // Pinch spacing and growth per wheel notch.
  static constexpr float kPinchHalfSpan = 60;
  static constexpr float kPinchStep = 1.15f;

  // Takes one SDL event; `nextFrame` is the frame count the next step will have.
  void Handle(const SDL_Event& event, int64_t nextFrame);
  void Take(int64_t frame, std::vector<PointerInput>& out) override;

 private:
  void Emit(int64_t frame, int id, TouchPhase phase, Vector2 screen);
  void UpdateMirror(int64_t frame, bool ctrl);

  Mapping mapping_;
  std::deque<PointerInput> queue_;
  bool buttonDown_ = false;
  Vector2 press_;    // screen pixels
  Vector2 current_;  // screen pixels
  bool mirrorDown_ = false;
  int64_t pinchBusyUntil_ = 0;
};

}  // namespace engine
