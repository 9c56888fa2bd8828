/*
 * Moves a content rectangle under a view from three sources: pointer drags, outside translations
 * and leftover velocity. Both rectangles are cached in the view's local space and compared by
 * CalculateOffset, so UpdateBounds has to run before it. OnBeginDrag stores the pointer and
 * content positions that later drag steps measure from, and OnDrag does nothing until that has
 * succeeded. LateUpdate measures velocity during a drag and uses it up afterwards.
 */
#include "platform/engine/ui/ScrollView.h"

#include <cmath>
#include <limits>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/tween/SmoothDamp.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {

// The shown position on an axis that is `offset` out of a view of size `s`:
// the overshoot o is shown as s × log10(1 + o / s).
float ElasticEdge(float dragged, float offset, float s) {
  if (offset == 0 || s <= 0) return dragged + offset;
  float sign = offset >= 0 ? 1.0f : -1.0f;
  // dragged + offset is the position exactly at the edge. With s = 100, dragged = 150 and offset =
  // -100 the edge is 50, and the overshoot adds 100 × log10(2), giving about 80.
  return dragged + offset - sign * s * std::log10((std::fabs(offset) + s) / s);
}

}  // namespace

RectTransform& ScrollView::View() const { return viewport ? *viewport : RectTransformOf(sceneObject()); }

void ScrollView::UpdateBounds() {
  RectTransform& view = View();
  viewBounds_ = view.rect();
  if (!content) {
    contentBounds_ = {};
    return;
  }
  // The content's corners seen from the view.
  auto corners = content->GetWorldCorners();
  Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector2 hi{-lo.x, -lo.y};
  Matrix4x4 toView = view.worldToLocalMatrix();
  for (auto& c : corners) {
    Vector3 p = toView.MultiplyPoint3x4(c);
    lo = Vector2::Min(lo, Vector2{p.x, p.y});
    hi = Vector2::Max(hi, Vector2{p.x, p.y});
  }
  // Content smaller than the view counts as filling it, about its pivot, so
  // short content rests where it is instead of shaking between both edges.
  Vector2 size = hi - lo;
  Vector2 pivot = content->pivot;
  // With a view 100 wide, content 60 wide and pivot 0.25, grow is 40: the left edge moves out by
  // 10 and the right by 30.
  if (size.x < viewBounds_.width) {
    float grow = viewBounds_.width - size.x;
    lo.x -= grow * pivot.x;
    hi.x += grow * (1 - pivot.x);
  }
  if (size.y < viewBounds_.height) {
    float grow = viewBounds_.height - size.y;
    lo.y -= grow * pivot.y;
    hi.y += grow * (1 - pivot.y);
  }
  contentBounds_ = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// After UpdateBounds the content is at least as large as the view, so at most one edge per axis
// can leave a gap. With a view from 0 to 100 and content from 0 to 300, a delta of 20 gives -20.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  Vector2 lo = contentBounds_.min() + delta, hi = contentBounds_.max() + delta;
  if (horizontal) {
    if (lo.x > viewBounds_.xMin()) {
      offset.x = viewBounds_.xMin() - lo.x;
    } else if (hi.x < viewBounds_.xMax()) {
      offset.x = viewBounds_.xMax() - hi.x;
    }
  }
  if (vertical) {
    if (hi.y < viewBounds_.yMax()) {
      offset.y = viewBounds_.yMax() - hi.y;
    } else if (lo.y > viewBounds_.yMin()) {
      offset.y = viewBounds_.yMin() - lo.y;
    }
  }
  return offset;
}

bool ScrollView::LocalPointer(const PointerEventData& data, Vector2& local) const {
  return ScreenMapping::ScreenToLocal(View(), data.position, nullptr, local);
}

void ScrollView::SetContentPosition(Vector2 position) {
  if (!content) return;
  Vector2 now = content->anchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) {
    content->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

void ScrollView::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 local;
  if (!LocalPointer(data, local)) return;
  pointerStartLocal_ = lastPointerLocal_ = local;
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

// The position is worked out from the drag's start, not from the last shown position, so the
// elastic shrinking does not build up from step to step.
void ScrollView::PlaceFromPointer(Vector2 localPointer) {
  lastPointerLocal_ = localPointer;
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (localPointer - pointerStartLocal_);
  // contentBounds_ describes the content where it is now, so the delta is taken from its present
  // position.
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  if (horizontal) position.x = ElasticEdge(position.x, offset.x, viewBounds_.width);
  if (vertical) position.y = ElasticEdge(position.y, offset.y, viewBounds_.height);
  SetContentPosition(position);
}

void ScrollView::OnDrag(PointerEventData& data) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vector2 local;
  if (!LocalPointer(data, local)) return;
  PlaceFromPointer(local);
}

void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::UpdateContentPos(Vector3 worldTranslation) {
  if (!content) return;
  UpdateBounds();
  Vector2 before = content->anchoredPosition();
  content->SetPosition(content->position() + worldTranslation);
  Vector2 after = content->anchoredPosition();
  // Without this shift the next drag step would put the content back where it was before the
  // translation.
  contentStartPosition_ += after - before;
  UpdateBounds();
  if (dragging_) PlaceFromPointer(lastPointerLocal_);
}

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::zero();
}

void ScrollView::LateUpdate() {
  if (!content) return;
  UpdateBounds();
  float dt = static_cast<float>(FrameLoop::Current().time().deltaTime);
  if (dt <= 0) return;
  Vector2 offset = CalculateOffset(Vector2::zero());
  if (!dragging_ && (offset != Vector2::zero() || velocity_ != Vector2::zero())) {
    Vector2 position = content->anchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& p = axis == 0 ? position.x : position.y;
      float& v = axis == 0 ? velocity_.x : velocity_.y;
      float o = axis == 0 ? offset.x : offset.y;
      bool enabledAxis = axis == 0 ? horizontal : vertical;
      if (!enabledAxis) {
        v = 0;
        continue;
      }
      if (o != 0) {
        p = SmoothDamp(p, p + o, v, elasticity, std::numeric_limits<float>::infinity(), dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // The power makes the decay independent of frame rate: with a rate of 0.25, a speed of 100
        // falls to 25 after one step of 1 s or two of 0.5 s.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    SetContentPosition(position);
  }
  if (dragging_ && inertia && hasPrevious_) {
    Vector2 moved = (content->anchoredPosition() - previousPosition_) / dt;
    // Blending softens single uneven frames: at dt = 0.02 the velocity goes a fifth of the way to
    // the measured one.
    velocity_ = Vector2::Lerp(velocity_, moved, dt * 10);
  }
  // Recorded outside drags too, so the first frame of a drag is not compared with the end of an
  // earlier one.
  previousPosition_ = content->anchoredPosition();
  hasPrevious_ = true;
}

}  // namespace engine
