#pragma once
// A viewport that shows its content rectangle and lets a finger move it:
// dragging moves the content with the pointer, an elastic edge lets it pass
// its bounds by a logarithmically shrinking amount, and after release it
// glides with inertia and springs back inside.
//
// Model, per frame (late update, after the frame's tweens and routines):
// - while dragging, the velocity follows the content's motion;
// - otherwise an axis out of bounds springs back with the damped step
//   (smoothing time = elasticity), and an axis in bounds glides with its
//   velocity × decelerationRate^dt; velocities below 1 stop.
// Both drag entry points take pointer data, so a gesture controller can
// drive it with a pointer of its own; UpdateContentPos moves the content
// during a drag (a pinch re-anchoring the picture) without losing the drag.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/input/PointerEventData.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  RectTransform* content = nullptr;
  // Null: this object's own rectangle.
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  bool inertia = true;
  // Seconds for the spring back to the bounds.
  float elasticity = 0.1f;
  // Share of the velocity kept per second.
  float decelerationRate = 0.135f;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;

  // Re-reads the view and content rectangles.
  void UpdateBounds();
  // Moves the content by a world-space translation during a drag as well as
  // outside one: the drag's start is shifted by the same change of anchored
  // position, and an ongoing drag is placed again from its last pointer.
  void UpdateContentPos(Vector3 worldTranslation);

  // The correction that would bring the content inside the view after
  // moving it by `delta` (view space). Zero on disabled axes.
  Vector2 CalculateOffset(Vector2 delta) const;

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform& View() const;
  void PlaceFromPointer(Vector2 localPointer);
  bool LocalPointer(const PointerEventData& data, Vector2& local) const;
  void SetContentPosition(Vector2 position);

  Rect viewBounds_;
  Rect contentBounds_;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 lastPointerLocal_;
  Vector2 previousPosition_;
  bool hasPrevious_ = false;
};

}  // namespace engine
