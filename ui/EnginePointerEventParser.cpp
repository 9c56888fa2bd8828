/*
 * Translates the engine's pointer callbacks into node events, reusing one event object per kind
 * that Prepare resets before each dispatch. A press clears the drag target, a captured drag begin
 * sets it, and the release reads it to choose between a drag end and a click.
 */
#include "ui/EnginePointerEventParser.h"

#include <cmath>

namespace ui {

engine::PointerEventData* PointerDataOf(NodeEvent& e) {
  if (auto* p = dynamic_cast<ClickEvent*>(&e)) return p->pointerEventData;
  if (auto* p = dynamic_cast<PointerDownEvent*>(&e)) return p->pointerEventData;
  if (auto* p = dynamic_cast<PointerUpEvent*>(&e)) return p->pointerEventData;
  if (auto* p = dynamic_cast<DragBeginEvent*>(&e)) return p->pointerEventData;
  if (auto* p = dynamic_cast<DragContinueEvent*>(&e)) return p->pointerEventData;
  if (auto* p = dynamic_cast<DragEndEvent*>(&e)) return p->pointerEventData;
  return nullptr;
}

int EnginePointerEventParser::DragDirection(engine::Vector2 delta) {
  double angle = std::atan2(delta.y, delta.x) * 180.0 / M_PI;
  // An offset of (1, 1) has an angle of 45° and counts as vertical, while (2, 1) has about 27° and
  // counts as horizontal. A zero offset gives 0° and is horizontal too.
  bool vertical = (angle > 30 && angle < 150) || (angle > -150 && angle < -30);
  return vertical ? 1 : -1;
}

void EnginePointerEventParser::OnPointerDown(engine::PointerEventData& data) {
  // A target left from the previous drag would turn this press's release into a drag end instead
  // of a click.
  dragTarget_.reset();
  node().BubbleEvent(Prepare(down_, data));
}

void EnginePointerEventParser::OnBeginDrag(engine::PointerEventData& data) {
  auto& e = Prepare(begin_, data);
  e.direction = DragDirection(data.delta);
  node().BubbleEvent(e);
  if (!e.captured()) {
    // Offered once more along the other axis, so a vertical page inside
    // which nothing scrolls sideways still takes a slanted drag.
    e.captor = nullptr;
    e.direction = -e.direction;
    node().BubbleEvent(e);
  }
  if (e.captor)
    dragTarget_ = e.captor->weak_from_this();
  else
    dragTarget_.reset();
}

void EnginePointerEventParser::OnDrag(engine::PointerEventData& data) {
  if (auto target = dragTarget_.lock()) node().BubbleEventToTarget(Prepare(drag_, data), target.get());
}

void EnginePointerEventParser::OnPointerUp(engine::PointerEventData& data) {
  // The up event goes out first in either case. A click follows when no drag target is alive,
  // which includes a drag that no view captured.
  node().BubbleEvent(Prepare(up_, data));
  if (auto target = dragTarget_.lock())
    node().BubbleEventToTarget(Prepare(end_, data), target.get());
  else
    node().BubbleEvent(Prepare(click_, data));
}

// Empty because the drag end is already sent from OnPointerUp.
void EnginePointerEventParser::OnEndDrag(engine::PointerEventData&) {}

}  // namespace ui
