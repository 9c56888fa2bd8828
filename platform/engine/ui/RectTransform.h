#pragma once
// The transform of an interface object: a rectangle placed in its parent's
// rectangle by anchors, a pivot, a size and an anchored position, then
// rotated and scaled about the pivot (negative and zero scales included).
// Every interface object carries one; an object without one passes its
// parent's space through unchanged.
//
// Values are stored as set and everything derived (the rectangle, the local
// and world matrices) is computed on demand, so reads always see the latest
// values of the whole chain of parents. World space is screen pixels for
// overlay canvases (see Canvas.h).

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera;
class Canvas;
class SceneObject;

class RectTransform : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector3 anchoredPosition3D;
  Quaternion localRotation;
  Vector3 localScale{1, 1, 1};

  Vector2 anchoredPosition() const { return {anchoredPosition3D.x, anchoredPosition3D.y}; }
  void SetAnchoredPosition(Vector2 p) { anchoredPosition3D.x = p.x; anchoredPosition3D.y = p.y; }
  Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }
  // Anchors at one point: the size is sizeDelta; stretched anchors add the parent's span.
  void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; }

  // The parent object's rect transform, or null.
  RectTransform* parentRect() const;
  // The rectangle in this object's own space (the pivot is the origin).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Sets sizeDelta so that the rectangle gets `size` on that axis.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(Vector2 size);

  // Position of the pivot in the parent's space.
  Vector3 localPosition() const;
  void SetLocalPosition(Vector3 p);

  // Parent space ← own space.
  Matrix4x4 localMatrix() const;
  // World ← own space, through every ancestor with a rect transform.
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

  // World position of the pivot.
  Vector3 position() const;
  void SetPosition(Vector3 world);
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint3x4(world); }
  Vector3 TransformVector(Vector3 local) const { return localToWorldMatrix().MultiplyVector(local); }
  Vector3 InverseTransformVector(Vector3 world) const { return worldToLocalMatrix().MultiplyVector(world); }

  // Bottom-left, top-left, top-right, bottom-right, in world space.
  std::array<Vector3, 4> GetWorldCorners() const;
  std::array<Vector3, 4> GetLocalCorners() const;

  // Layout is rebuilt every frame before drawing; this runs the layout groups
  // of this subtree now, for code that needs the sizes within the frame.
  void ForceUpdateRectTransforms();

  // The canvas that draws this object, or null.
  Canvas* canvas() const;

 protected:
  void OnParentChanged() override {}
};

// The object's rect transform, added if it has none yet (interface objects
// built in code get one on first use).
RectTransform& RectTransformOf(SceneObject& object);

// Conversions between screen pixels (origin bottom-left, y up) and rect
// transforms. Every canvas maps one world unit to one screen pixel, so a
// camera passed here changes nothing; the parameter keeps call sites honest
// about which camera they mean.
struct ScreenMapping {
  static bool ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                           const Camera* camera = nullptr);
  // False when the rectangle is degenerate (a zero scale) and has no local point.
  static bool ScreenToLocal(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  static bool ScreenToWorld(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector3& worldPoint);
  static Vector2 WorldToScreen(const Camera* camera, Vector3 world);
};

}  // namespace engine
