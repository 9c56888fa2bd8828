#pragma once
// The gesture events of the colouring canvas. The dispatcher keeps one
// record of gesture data and one event object of each kind, and refills and
// reuses them for every send: a receiver reads the record during the call
// and keeps no reference to it. Fields an event does not set keep the values
// of the previous event.

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/input/PointerEventData.h"
#include "ui/NodeEvent.h"

namespace game {

// One tracked finger.
struct TouchInfo {
  int id = 0;                    // the engine's pointer id
  engine::Vector2 startPosition;  // screen pixels: where the current gesture segment started
  engine::Vector2 lastPosition;   // screen pixels: at the finger's previous callback
};

enum class TouchState { Idle = 0, Holding = 1, Dragging = 2, Pinching = 3, LongPressed = 4 };

struct MultiTouchEventData {
  // Click, hold, long press, release, swipe, end of drag: the finger's
  // position; one-finger drag: the drag's start; pinch: the midpoint of the
  // fingers' start points; end of pinch: the remaining finger's position.
  engine::Vector2 position;
  // The finger's current position, or the current midpoint of two fingers.
  engine::Vector2 currentPosition;
  // Movement since the previous event; for a swipe the velocity in pixels a second.
  engine::Vector2 delta;
  float startDistance = 0;  // between the two fingers' start points
  float distance = 0;       // between the two fingers now
  float distanceDelta = 0;  // change of `distance` since the previous event
  engine::SceneObject* owner = nullptr;
  engine::PointerHit pressRaycast;  // of the latest pointer callback
};

// What every gesture event carries: the dispatcher's shared record.
class MultiTouchEventBase {
 public:
  virtual ~MultiTouchEventBase() = default;
  MultiTouchEventData* data = nullptr;
};

template <class Self>
class MultiTouchEvent : public ui::NodeEventOf<Self>, public MultiTouchEventBase {};

class MultiTouchHold : public MultiTouchEvent<MultiTouchHold> {};
class MultiTouchLongPress : public MultiTouchEvent<MultiTouchLongPress> {};
class MultiTouchBeginDrag : public MultiTouchEvent<MultiTouchBeginDrag> {};
class MultiTouchDrag : public MultiTouchEvent<MultiTouchDrag> {};
class MultiTouchEndDrag : public MultiTouchEvent<MultiTouchEndDrag> {};
class MultiTouchSwipe : public MultiTouchEvent<MultiTouchSwipe> {};
class MultiTouchBeginPinch : public MultiTouchEvent<MultiTouchBeginPinch> {};
class MultiTouchPinch : public MultiTouchEvent<MultiTouchPinch> {};
class MultiTouchEndPinch : public MultiTouchEvent<MultiTouchEndPinch> {};
class MultiTouchRelease : public MultiTouchEvent<MultiTouchRelease> {};
class MultiTouchClick : public MultiTouchEvent<MultiTouchClick> {};

// The gesture record of any gesture event, or null for other kinds.
inline MultiTouchEventData* MultiTouchDataOf(ui::NodeEvent& e) {
  auto* m = dynamic_cast<MultiTouchEventBase*>(&e);
  return m ? m->data : nullptr;
}

}  // namespace game
