#pragma once
// Turns the window's mouse into pointer events:
// - the left button is pointer 0;
// - holding Ctrl during a press adds pointer 1, mirrored about the press
//   point, to make pinches with one mouse;
// - the wheel makes a short two-finger pinch about the cursor (out for
//   wheel up, in for wheel down) over four frames: the fingers land, step
//   out past the drag threshold (a drag's first step moves nothing), then
//   spread or close by the notch's factor and lift;
// - a touch screen's fingers are pointers 0, 1, ... (the lowest id free
//   when a finger lands); the mouse events SDL makes up from touches are
//   dropped, and the mouse is ignored while fingers are down.
// Window coordinates (y down) become screen pixels (y up) through the
// mapping the front end gives, which knows where the frame is drawn.

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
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
  // How far each wheel finger first steps out: past the event system's
  // drag threshold (10 pixels), so that the spread that follows is a drag.
  static constexpr float kPinchSlop = 12;

  // Takes one SDL event; `nextFrame` is the frame count the next step will have.
  void Handle(const SDL_Event& event, int64_t nextFrame);
  void Take(int64_t frame, std::vector<PointerInput>& out) override;

 private:
  void Emit(int64_t frame, int id, TouchPhase phase, Vector2 screen);
  void UpdateMirror(int64_t frame, bool ctrl);
  void HandleFinger(const SDL_TouchFingerEvent& e, int64_t frame);
  Vector2 FingerToScreen(const SDL_TouchFingerEvent& e) const;

  Mapping mapping_;
  std::deque<PointerInput> queue_;
  bool buttonDown_ = false;
  Vector2 press_;    // screen pixels
  Vector2 current_;  // screen pixels
  bool mirrorDown_ = false;
  int64_t pinchBusyUntil_ = 0;
  // Down fingers: SDL's finger id to our pointer id.
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
