#pragma once
// What a pointer callback is told: where the pointer is, how far it moved
// since its previous callback, what it pressed, and whether it is dragging.
// Code can also make one of its own and hand it to a scroll view (a
// gesture controller that drives the scroll view with a synthetic pointer).

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace engine {

class Graphic;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The graphic a raycast hit.
struct PointerHit {
  SceneObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Vector2 screenPosition;
  int depth = 0;  // drawing order within its canvas; higher is on top
  int sortingOrder = 0;
  bool isValid() const { return gameObject != nullptr; }
};

class PointerEventData {
 public:
  int pointerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  // Since this pointer's previous callback. At begin drag that is the press,
  // so the delta tells the direction the drag set off in.
  Vector2 delta;
  Vector2 pressPosition;
  PointerHit pressRaycast;
  PointerHit currentRaycast;
  bool dragging = false;
  // Still a click: no drag began since the press.
  bool clickPending = false;
  // The objects that took the down and the drag.
  ObjectRef<SceneObject> pressTarget;
  ObjectRef<SceneObject> dragTarget;
  int clickCount = 0;
};

// Pointer callbacks: a component implements the ones it wants.
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};

}  // namespace engine
