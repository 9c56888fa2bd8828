#pragma once
// The pointer events of the node tree and the component that makes them:
// the engine's pointer callbacks on an object become node events bubbled
// from its node. A drag belongs to the view that captured its begin (tried
// along the measured axis first, then the other one), which alone gets the
// drag's continuation and end.

#include "platform/engine/input/PointerEventData.h"
#include "ui/NodeEvent.h"

namespace ui {

// Base of the pointer events: carries the engine's pointer record.
template <class Self>
class EnginePointerEvent : public NodeEventOf<Self> {
 public:
  engine::PointerEventData* pointerEventData = nullptr;
};

class ClickEvent : public EnginePointerEvent<ClickEvent> {};
class PointerDownEvent : public EnginePointerEvent<PointerDownEvent> {};
class PointerUpEvent : public EnginePointerEvent<PointerUpEvent> {};
class DragBeginEvent : public EnginePointerEvent<DragBeginEvent> {
 public:
  // 1: mostly vertical, -1: mostly horizontal.
  int direction = -1;
};
class DragContinueEvent : public EnginePointerEvent<DragContinueEvent> {};
class DragEndEvent : public EnginePointerEvent<DragEndEvent> {};

// The pointer record of any pointer event, or null for other kinds.
engine::PointerEventData* PointerDataOf(NodeEvent& e);

class EnginePointerEventParser : public NodeComponent,
                                 public engine::PointerDownHandler,
                                 public engine::PointerUpHandler,
                                 public engine::BeginDragHandler,
                                 public engine::DragHandler,
                                 public engine::EndDragHandler {
 public:
  // 1 when the angle of `delta` lies strictly between 30° and 150° or
  // between -150° and -30°, else -1.
  static int DragDirection(engine::Vector2 delta);

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

 private:
  template <class E>
  E& Prepare(E& e, engine::PointerEventData& data) {
    e.captor = nullptr;
    e.sender = &node();
    e.pointerEventData = &data;
    return e;
  }
  ClickEvent click_;
  PointerDownEvent down_;
  PointerUpEvent up_;
  DragBeginEvent begin_;
  DragContinueEvent drag_;
  DragEndEvent end_;
  std::weak_ptr<Node> dragTarget_;
};

}  // namespace ui
