/*
 * Derives rectangles, positions and matrices from the stored anchors, pivot, size and offset, and
 * converts between screen and local points. Nothing is cached: each query climbs the chain of
 * parent rect transforms, so its cost grows with depth. Setters work backwards from the wanted
 * result to the stored fields and leave the anchors alone. ScreenMapping builds on the same world
 * matrix, with one world unit per screen pixel.
 */
#include "platform/engine/ui/RectTransform.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/LayoutGroup.h"

namespace engine {

namespace {

// The parent's rectangle in the parent's space; a zero rectangle at the
// origin when there is no parent rect transform.
Rect ParentRectOf(const RectTransform& rt) {
  if (RectTransform* parent = rt.parentRect()) return parent->rect();
  return {};
}

}  // namespace

RectTransform& RectTransformOf(SceneObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

// Climbs past ancestors that have no rect transform, so the result can belong to a grandparent or
// higher.
RectTransform* RectTransform::parentRect() const {
  for (SceneObject* p = sceneObject().parent(); p; p = p->parent())
    if (auto* rt = p->GetComponent<RectTransform>()) return rt;
  return nullptr;
}

Rect RectTransform::rect() const {
  Rect parent = ParentRectOf(*this);
  Vector2 span{parent.width * (anchorMax.x - anchorMin.x), parent.height * (anchorMax.y - anchorMin.y)};
  // In a parent 800 wide, anchors 0 to 1 and a sizeDelta of -20 give a width of 780. With a
  // centred pivot, x is then -390.
  Vector2 size = span + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The inverse of rect(): asking for 300 across a full 800 span stores -500. The result holds for
// the present anchors and parent size; if either changes later, the size can change too.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Rect parent = ParentRectOf(*this);
  if (axis == Axis::Horizontal) {
    sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
  } else {
    sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
  }
}

void RectTransform::SetSize(Vector2 size) {
  SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

Vector3 RectTransform::localPosition() const {
  Rect parent = ParentRectOf(*this);
  // The anchor reference point that the pivot sits on, before the anchored offset.
  Vector2 anchorLo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
  Vector2 anchorHi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
  // The pivot picks a point between the two anchors. In a parent 800 wide with a centred pivot,
  // anchors 0 to 1 and a pivot of 0.25 give -400 + 200 = -200.
  Vector2 reference{anchorLo.x + (anchorHi.x - anchorLo.x) * pivot.x, anchorLo.y + (anchorHi.y - anchorLo.y) * pivot.y};
  return {reference.x + anchoredPosition3D.x, reference.y + anchoredPosition3D.y, anchoredPosition3D.z};
}

// Shifts the offset by the distance still to go, so the anchor reference need not be worked out
// again. Anchors don't affect z, so it is set directly.
void RectTransform::SetLocalPosition(Vector3 p) {
  Vector3 now = localPosition();
  anchoredPosition3D.x += p.x - now.x;
  anchoredPosition3D.y += p.y - now.y;
  anchoredPosition3D.z = p.z;
}

Matrix4x4 RectTransform::localMatrix() const { return Matrix4x4::TRS(localPosition(), localRotation, localScale); }

Matrix4x4 RectTransform::localToWorldMatrix() const {
  Matrix4x4 m = localMatrix();
  // Each ancestor is multiplied on the left, so a point passes through its own matrix first and
  // the outermost last.
  for (RectTransform* p = parentRect(); p; p = p->parentRect()) m = p->localMatrix() * m;
  return m;
}

Vector3 RectTransform::position() const { return localToWorldMatrix().MultiplyPoint3x4(Vector3::zero()); }

void RectTransform::SetPosition(Vector3 world) {
  RectTransform* parent = parentRect();
  // Goes through the parent's inverse, because the stored offset is in the parent's space; without
  // a parent, world and local are the same.
  Vector3 local = parent ? parent->InverseTransformPoint(world) : world;
  SetLocalPosition(local);
}

// Multiplies scales per axis and ignores rotation, so under rotated parents with uneven scale it
// is an approximation.
Vector3 RectTransform::lossyScale() const {
  Vector3 s = localScale;
  for (RectTransform* p = parentRect(); p; p = p->parentRect()) s = Vector3::Scale(s, p->localScale);
  return s;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
  Rect r = rect();
  return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
          Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Matrix4x4 m = localToWorldMatrix();
  auto corners = GetLocalCorners();
  for (auto& c : corners) c = m.MultiplyPoint3x4(c);
  return corners;
}

void RectTransform::ForceUpdateRectTransforms() { LayoutPass::RebuildNow(*this); }

Canvas* RectTransform::canvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

// ---- ScreenMapping ------------------------------------------------

bool ScreenMapping::ScreenToLocal(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera*, Vector2& localPoint) {
  Matrix4x4 m = rect.localToWorldMatrix();
  // Interface objects lie in their own z = 0 plane; a degenerate matrix
  // (scale 0) has no inverse and no local point.
  float det2 = m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0);
  // On failure localPoint is left untouched, so check the result before using it. A uniform scale
  // below about 1e-6 already counts as degenerate.
  if (std::fabs(det2) < 1e-12f) return false;
  Vector2 d{screenPoint.x - m(0, 3), screenPoint.y - m(1, 3)};
  // Inverts the 2 by 2 part by hand. With scale 2 and the pivot at (100, 50), screen point (140,
  // 70) becomes (20, 10).
  localPoint = {(m(1, 1) * d.x - m(0, 1) * d.y) / det2, (-m(1, 0) * d.x + m(0, 0) * d.y) / det2};
  return true;
}

bool ScreenMapping::ScreenToWorld(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  Vector2 local;
  if (!ScreenToLocal(rect, screenPoint, camera, local)) return false;
  worldPoint = rect.TransformPoint(Vector3{local.x, local.y, 0});
  return true;
}

// Tests in local space, so a rotated rectangle is matched by its real outline, not by its world
// bounds.
bool ScreenMapping::ContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  if (!ScreenToLocal(rect, screenPoint, camera, local)) return false;
  Rect r = rect.rect();
  // The edges below are inclusive, so without this check a rectangle of zero size would still
  // contain points.
  if (r.width <= 0 || r.height <= 0) return false;
  return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

// Depth is dropped, so points that differ only in z map to the same pixel.
Vector2 ScreenMapping::WorldToScreen(const Camera*, Vector3 world) { return {world.x, world.y}; }

}  // namespace engine
