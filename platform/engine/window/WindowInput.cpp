/*
 * Translates SDL mouse, wheel and touch events into pointer events queued by frame number, which
 * Take hands out as their frames come. Mouse button, fingers and wheel pinch exclude one another
 * when a gesture starts, because they share pointer ids. A wheel notch queues events for frames
 * ahead, and pinchBusyUntil_ holds back new gestures until those have passed. This also keeps the
 * queue in frame order, which Take relies on.
 */
#include "platform/engine/window/WindowInput.h"

#include <cmath>

namespace engine {

// Appends without sorting, so callers must not queue a frame earlier than one already in the
// queue.
void WindowInput::Emit(int64_t frame, int id, TouchPhase phase, Vector2 screen) {
  queue_.push_back(PointerInput{frame, id, phase, screen});
}

// Compares whether the second pointer is wanted with whether it is down, and emits the one event
// that bridges the two. A press at (100, 100) dragged to (130, 100) puts the mirror at (70, 100).
// Ctrl may be pressed or let go in the middle of a drag.
void WindowInput::UpdateMirror(int64_t frame, bool ctrl) {
  Vector2 mirror = press_ * 2 - current_;
  bool want = buttonDown_ && ctrl;
  if (want && !mirrorDown_) {
    // The second finger lands only once the two would not coincide.
    if (current_ == press_) return;
    Emit(frame, 1, TouchPhase::Began, mirror);
    mirrorDown_ = true;
  } else if (want && mirrorDown_) {
    Emit(frame, 1, TouchPhase::Moved, mirror);
  } else if (!want && mirrorDown_) {
    Emit(frame, 1, TouchPhase::Ended, mirror);
    mirrorDown_ = false;
  }
}

Vector2 WindowInput::FingerToScreen(const SDL_TouchFingerEvent& e) const {
  // Finger positions are 0..1 across the window that has the touch focus.
  int w = 0, h = 0;
  // If no window has this id, the size stays 0 x 0 and the finger maps to the window's origin.
  if (SDL_Window* window = SDL_GetWindowFromID(e.windowID)) SDL_GetWindowSize(window, &w, &h);
  return mapping_({e.x * static_cast<float>(w), e.y * static_cast<float>(h)});
}

void WindowInput::HandleFinger(const SDL_TouchFingerEvent& e, int64_t frame) {
  auto it = fingers_.find(e.fingerId);
  switch (e.type) {
    case SDL_FINGERDOWN: {
      // A finger refused here never enters fingers_, so its later motion and lift are ignored as
      // well, even once the mouse or pinch is done.
      if (it != fingers_.end() || buttonDown_ || frame < pinchBusyUntil_) return;
      auto taken = [&](int candidate) {
        for (auto& [finger, pointer] : fingers_)
          if (pointer == candidate) return true;
        return false;
      };
      // With pointers 0 and 1 down, lifting 0 frees it, and the next finger gets 0 rather than 2.
      int id = 0;
      while (taken(id)) ++id;
      fingers_[e.fingerId] = id;
      Emit(frame, id, TouchPhase::Began, FingerToScreen(e));
      break;
    }
    case SDL_FINGERMOTION:
      if (it != fingers_.end()) Emit(frame, it->second, TouchPhase::Moved, FingerToScreen(e));
      break;
    case SDL_FINGERUP:
      if (it == fingers_.end()) return;
      // Emitted before the erase, which invalidates the iterator holding the pointer id.
      Emit(frame, it->second, TouchPhase::Ended, FingerToScreen(e));
      fingers_.erase(it);
      break;
    default:
      break;
  }
}

void WindowInput::Handle(const SDL_Event& e, int64_t nextFrame) {
  bool ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
  // SDL also reports touches as a mouse; the fingers speak for themselves.
  if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.which == SDL_TOUCH_MOUSEID) return;
  if (e.type == SDL_MOUSEMOTION && e.motion.which == SDL_TOUCH_MOUSEID) return;
  if (e.type == SDL_MOUSEWHEEL && e.wheel.which == SDL_TOUCH_MOUSEID) return;
  switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(e.tfinger, nextFrame);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || buttonDown_ || !fingers_.empty()) return;
      if (nextFrame < pinchBusyUntil_) return;  // a wheel pinch holds both fingers
      buttonDown_ = true;
      press_ = current_ = mapping_({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      Emit(nextFrame, 0, TouchPhase::Began, current_);
      UpdateMirror(nextFrame, ctrl);
      break;
    case SDL_MOUSEMOTION:
      if (!buttonDown_) return;
      current_ = mapping_({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
      Emit(nextFrame, 0, TouchPhase::Moved, current_);
      UpdateMirror(nextFrame, ctrl);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !buttonDown_) return;
      current_ = mapping_({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      // Cleared before UpdateMirror, and after current_ was moved to the release point. Pointer 1
      // therefore lifts first, opposite the release point, and pointer 0 follows.
      buttonDown_ = false;
      UpdateMirror(nextFrame, false);
      Emit(nextFrame, 0, TouchPhase::Ended, current_);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The event's own type tells whether Ctrl is held, so a mirror can start or end without any
      // mouse motion.
      if (e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL)
        UpdateMirror(nextFrame, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEWHEEL: {
      // A purely horizontal scroll has y = 0 and makes no pinch. Notches that arrive while a pinch
      // is playing are dropped, not added up.
      if (buttonDown_ || !fingers_.empty() || nextFrame < pinchBusyUntil_ || e.wheel.y == 0) return;
      Vector2 c = mapping_({static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)});
      // One notch up moves the half span from 72 to 82.8, two notches to about 95.2, and one notch
      // down to about 62.6. The fingers stay symmetric about the cursor, so the centre does not
      // drift.
      float factor = std::pow(kPinchStep, static_cast<float>(e.wheel.y));
      Vector2 from{kPinchHalfSpan, 0}, out{kPinchHalfSpan + kPinchSlop, 0}, to = out * factor;
      Emit(nextFrame, 0, TouchPhase::Began, c - from);
      Emit(nextFrame, 1, TouchPhase::Began, c + from);
      Emit(nextFrame + 1, 0, TouchPhase::Moved, c - out);
      Emit(nextFrame + 1, 1, TouchPhase::Moved, c + out);
      Emit(nextFrame + 2, 0, TouchPhase::Moved, c - to);
      Emit(nextFrame + 2, 1, TouchPhase::Moved, c + to);
      Emit(nextFrame + 3, 0, TouchPhase::Ended, c - to);
      Emit(nextFrame + 3, 1, TouchPhase::Ended, c + to);
      // The lift is in frame nextFrame + 3, so a new gesture may start in the frame after it.
      pinchBusyUntil_ = nextFrame + 4;
      break;
    }
    default:
      break;
  }
}

// Stops at the first event of a later frame, which leaves the rest of a wheel pinch waiting.
// Events of frames already past are handed out too, in the order they were queued.
void WindowInput::Take(int64_t frame, std::vector<PointerInput>& out) {
  while (!queue_.empty() && queue_.front().frame <= frame) {
    out.push_back(queue_.front());
    queue_.pop_front();
  }
}

}  // namespace engine
