#pragma once
// Base of every list, pager and slider view: sits beside a scroll view and a
// NodeComponent and takes a drag only when it runs along an axis the scroll
// view scrolls, so horizontal sliders nest inside vertical pages. The pointer
// record of the latest drag event is kept as a copy: the event system's own
// record goes when the pointer is lifted.

#include <optional>

#include "platform/engine/SceneObject.h"
#include "platform/engine/input/PointerEventData.h"
#include "platform/engine/ui/ScrollView.h"
#include "ui/NodeEvent.h"
#include "ui/PopupService.h"

namespace ui {

class ScrollViewController : public engine::Component, public IVisible {
 public:
  ScrollViewController();

  virtual void OnPointerUpEvent(NodeEvent& e, Node& dispatcher);
  virtual void OnPointerDownEvent(NodeEvent& e, Node& dispatcher);
  virtual void OnDragContinueEvent(NodeEvent& e, Node& dispatcher);
  virtual void OnDragEndEvent(NodeEvent& e, Node& dispatcher);
  virtual void OnDragBeginEvent(NodeEvent& e, Node& dispatcher);

  bool visible() const override { return visible_; }
  // Hiding switches the scroll view off and stops its movement.
  void SetVisible(bool visible) override;
  bool dragging() const { return dragging_; }

 protected:
  // The scroll view on the same object, fetched on first use (and again if it went).
  engine::ScrollView* _scrollRect();
  // The pointer record of the latest captured drag event, or null before one.
  const engine::PointerEventData* lastPointerData() const {
    return lastPointerData_ ? &*lastPointerData_ : nullptr;
  }

 private:
  engine::ObjectRef<engine::ScrollView> scrollRect_;
  std::optional<engine::PointerEventData> lastPointerData_;
  bool dragging_ = false;
  bool visible_ = true;
};

}  // namespace ui
