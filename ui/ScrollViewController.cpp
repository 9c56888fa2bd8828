/*
 * Passes captured drags on to a scroll view and leaves the others to ancestor nodes. The direction
 * is judged once, when the drag begins. Continue and end events are then forwarded without a new
 * check.
 */
#include "ui/ScrollViewController.h"

#include "ui/EnginePointerEventParser.h"

namespace ui {

// The member pointers name virtual methods, so a subclass's override is called through this same
// table.
ScrollViewController::ScrollViewController() {
  NodeHandlers::Declare<ScrollViewController>([](auto& t) {
    t.Add("PointerUpEvent", &ScrollViewController::OnPointerUpEvent)
        .Add("PointerDownEvent", &ScrollViewController::OnPointerDownEvent)
        .Add("DragContinueEvent", &ScrollViewController::OnDragContinueEvent)
        .Add("DragEndEvent", &ScrollViewController::OnDragEndEvent)
        .Add("DragBeginEvent", &ScrollViewController::OnDragBeginEvent);
  });
}

engine::ScrollView* ScrollViewController::_scrollRect() {
  if (!scrollRect_) scrollRect_ = engine::ObjectRef<engine::ScrollView>(GetComponent<engine::ScrollView>());
  return scrollRect_.Get();
}

void ScrollViewController::OnPointerDownEvent(NodeEvent&, Node&) {
  // A touch halts the glide.
  if (auto* s = _scrollRect()) s->StopMovement();
}

void ScrollViewController::OnPointerUpEvent(NodeEvent&, Node&) {}

void ScrollViewController::OnDragBeginEvent(NodeEvent& e, Node& dispatcher) {
  auto* begin = dynamic_cast<DragBeginEvent*>(&e);
  auto* s = _scrollRect();
  if (!begin || !s || !begin->pointerEventData) return;
  // Direction 1 counts as vertical and -1 as horizontal. A drag with -1 over a view that scrolls
  // only vertically is not captured and bubbles on.
  bool along = (begin->direction == 1 && s->vertical) || (begin->direction == -1 && s->horizontal);
  if (!along) return;
  e.captor = &dispatcher;
  s->OnBeginDrag(*begin->pointerEventData);
  dragging_ = true;
  lastPointerData_ = *begin->pointerEventData;
}

void ScrollViewController::OnDragContinueEvent(NodeEvent& e, Node&) {
  auto* data = PointerDataOf(e);
  auto* s = _scrollRect();
  if (!data || !s) return;
  s->OnDrag(*data);
  lastPointerData_ = *data;
}

void ScrollViewController::OnDragEndEvent(NodeEvent& e, Node&) {
  auto* data = PointerDataOf(e);
  if (auto* s = _scrollRect(); s && data) s->OnEndDrag(*data);
  // Cleared even without pointer data or a scroll view, so the flag cannot stay set after the end
  // event.
  dragging_ = false;
}

void ScrollViewController::SetVisible(bool visible) {
  // visible_ starts true, so a first SetVisible(true) changes nothing.
  if (visible == visible_) return;
  visible_ = visible;
  if (auto* s = _scrollRect()) {
    s->SetEnabled(visible);
    if (!visible) s->StopMovement();
  }
}

}  // namespace ui
