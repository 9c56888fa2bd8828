#pragma once
// Turns one- and two-finger input on the colouring canvas into gesture
// events (hold, long press, click, drag, swipe, pinch, release) and sends
// them to the components of its own node only: no bubbling, no captor. The
// zoom and pan controller on the same object handles them.
//
// Sequences: a quick tap gives hold, release, click; a still press of a
// second or more gives hold, long press, release (no click); a drag gives
// begin drag, drags, then end drag and release, or a swipe alone when the
// finger left fast. A second finger turns the drag into a pinch; lifting
// one of two ends the pinch and the other goes on as a drag.
//
// Fed by the engine's pointer callbacks of its object (step 2 of the frame);
// the two timers are routines of this component. Main thread only.

#include "game/input/MultiTouchEvents.h"
#include "platform/engine/input/PointerEventData.h"
#include "ui/NodeEvent.h"

#include <vector>

namespace game {

class MultiTouchEventDispatcher : public ui::NodeComponent,
                                  public engine::PointerDownHandler,
                                  public engine::PointerUpHandler,
                                  public engine::BeginDragHandler,
                                  public engine::DragHandler {
 public:
  // Seconds from the first finger down to the hold, and to the long press.
  static constexpr double kHoldDelay = 0.033;
  static constexpr double kLongPressDelay = 1.0;

  // A drag whose last step moved more than this many pixels...
  float swipeDistance = 5;
  // ...less than this many seconds before the finger lifted is a swipe.
  float swipeTime = 0.1f;

  MultiTouchEventDispatcher();

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  // Forgets every tracked finger and goes back to Idle; running timers are
  // left running (they find the state changed and do nothing).
  void ResetState();
  // Hands `event` the shared record and delivers it to this node's handlers.
  template <class E>
  void SendEvent(E& event) {
    event.data = &data_;
    event.sender = &node();
    event.captor = nullptr;
    node().SendEvent(event);
  }

  TouchState state() const { return state_; }
  const std::vector<TouchInfo>& touches() const { return touches_; }
  const MultiTouchEventData& data() const { return data_; }

 protected:
  void Start() override;

 private:
  TouchInfo* Find(int id);
  void DragStep(engine::PointerEventData& data, TouchInfo& finger);
  void ClearDragHistory();
  void StartTimers();
  void StopTimers();
  engine::Routine HoldTimer();
  engine::Routine LongPressTimer();
  static double Now();
  static double FrameDelta();

  std::vector<TouchInfo> touches_;  // at most two
  TouchState state_ = TouchState::Idle;
  engine::Vector2 lastDelta_;
  double lastDeltaTime_ = 0;
  double lastDragTime_ = 0;
  engine::RoutineHandle holdTimer_;
  engine::RoutineHandle longPressTimer_;
  MultiTouchEventData data_;

  MultiTouchHold hold_;
  MultiTouchLongPress longPress_;
  MultiTouchBeginDrag beginDrag_;
  MultiTouchDrag drag_;
  MultiTouchEndDrag endDrag_;
  MultiTouchSwipe swipe_;
  MultiTouchBeginPinch beginPinch_;
  MultiTouchPinch pinch_;
  MultiTouchEndPinch endPinch_;
  MultiTouchRelease release_;
  MultiTouchClick click_;
};

}  // namespace game
