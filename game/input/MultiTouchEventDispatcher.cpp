#include "game/input/MultiTouchEventDispatcher.h"

#include <algorithm>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"

namespace game {

namespace {

engine::Vector2 Midpoint(engine::Vector2 a, engine::Vector2 b) { return (a + b) * 0.5f; }

}  // namespace

MultiTouchEventDispatcher::MultiTouchEventDispatcher() = default;

double MultiTouchEventDispatcher::Now() { return engine::FrameLoop::Current().time().time; }
double MultiTouchEventDispatcher::FrameDelta() { return engine::FrameLoop::Current().time().deltaTime; }

void MultiTouchEventDispatcher::Start() {
  SetEnabled(true);
  data_.owner = &sceneObject();
  swipeDistance = 5;
  swipeTime = 0.1f;
}

TouchInfo* MultiTouchEventDispatcher::Find(int id) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [id](const TouchInfo& t) { return t.id == id; });
  return it == touches_.end() ? nullptr : &*it;
}

void MultiTouchEventDispatcher::ResetState() {
  touches_.clear();
  state_ = TouchState::Idle;
}

void MultiTouchEventDispatcher::ClearDragHistory() {
  lastDelta_ = engine::Vector2::zero();
  lastDeltaTime_ = 0;
  lastDragTime_ = 0;
}

void MultiTouchEventDispatcher::StopTimers() {
  if (holdTimer_) StopRoutine(holdTimer_);
  if (longPressTimer_) StopRoutine(longPressTimer_);
  holdTimer_ = {};
  longPressTimer_ = {};
}

void MultiTouchEventDispatcher::StartTimers() {
  StopTimers();
  holdTimer_ = StartRoutine(HoldTimer());
  longPressTimer_ = StartRoutine(LongPressTimer());
}

engine::Routine MultiTouchEventDispatcher::HoldTimer() {
  co_await engine::WaitForSeconds(kHoldDelay);
  if (state_ != TouchState::Idle) co_return;
  state_ = TouchState::Holding;
  SendEvent(hold_);  // `position` is still where the finger came down
}

engine::Routine MultiTouchEventDispatcher::LongPressTimer() {
  co_await engine::WaitForSeconds(kLongPressDelay);
  if (state_ != TouchState::Holding) co_return;
  state_ = TouchState::LongPressed;
  SendEvent(longPress_);
}

void MultiTouchEventDispatcher::OnPointerDown(engine::PointerEventData& data) {
  data_.pressRaycast = data.pressRaycast;
  if (!isActiveAndEnabled()) return;
  if (touches_.empty()) {
    touches_.push_back({data.pointerId, data.position, data.position});
    ClearDragHistory();
    data_.position = data.position;
    StartTimers();
  } else if (touches_.size() == 1 && !Find(data.pointerId)) {
    // The first finger's gesture segment starts again where it is now, so a
    // pinch measures from the moment both fingers are down.
    touches_.front().startPosition = touches_.front().lastPosition;
    touches_.push_back({data.pointerId, data.position, data.position});
    ClearDragHistory();
  }
  // A third finger, or a repeated id: nothing.
}

void MultiTouchEventDispatcher::OnBeginDrag(engine::PointerEventData& data) {
  data_.pressRaycast = data.pressRaycast;
  if (!isActiveAndEnabled()) return;
  TouchInfo* finger = Find(data.pointerId);
  if (!finger) return;
  finger->startPosition = finger->lastPosition = data.position;
  DragStep(data, *finger);
}

void MultiTouchEventDispatcher::OnDrag(engine::PointerEventData& data) {
  data_.pressRaycast = data.pressRaycast;
  if (!isActiveAndEnabled()) return;
  TouchInfo* finger = Find(data.pointerId);
  if (!finger) return;
  DragStep(data, *finger);
}

void MultiTouchEventDispatcher::DragStep(engine::PointerEventData& data, TouchInfo& a) {
  engine::Vector2 at = data.position;
  if (touches_.size() == 1) {
    data_.position = a.startPosition;
    data_.currentPosition = at;
    data_.delta = at - a.lastPosition;
    if (state_ == TouchState::Dragging) {
      SendEvent(drag_);
    } else {
      state_ = TouchState::Dragging;
      SendEvent(beginDrag_);
    }
    lastDelta_ = data.delta;
  } else {
    // `a` may move if a handler changed the list; work on copies.
    TouchInfo self = a;
    TouchInfo other = touches_[0].id == self.id ? touches_[1] : touches_[0];
    data_.position = Midpoint(self.startPosition, other.startPosition);
    data_.currentPosition = Midpoint(other.lastPosition, at);
    data_.delta = data_.currentPosition - Midpoint(other.lastPosition, self.lastPosition);
    data_.startDistance = engine::Vector2::Distance(other.startPosition, self.startPosition);
    data_.distance = engine::Vector2::Distance(other.lastPosition, at);
    data_.distanceDelta = data_.distance - engine::Vector2::Distance(other.lastPosition, self.lastPosition);
    if (state_ == TouchState::Pinching) {
      SendEvent(pinch_);
    } else {
      state_ = TouchState::Pinching;
      SendEvent(beginPinch_);
    }
    lastDelta_ = data_.delta;
  }
  lastDeltaTime_ = FrameDelta();
  lastDragTime_ = Now();
  if (TouchInfo* finger = Find(data.pointerId)) finger->lastPosition = at;
}

void MultiTouchEventDispatcher::OnPointerUp(engine::PointerEventData& data) {
  data_.pressRaycast = data.pressRaycast;
  if (!isActiveAndEnabled()) return;
  if (!Find(data.pointerId)) return;
  if (touches_.size() == 2) {
    TouchInfo& other = touches_[0].id == data.pointerId ? touches_[1] : touches_[0];
    other.startPosition = other.lastPosition;
    if (state_ == TouchState::Pinching) {
      data_.position = other.lastPosition;
      data_.delta = engine::Vector2::zero();
      SendEvent(endPinch_);
      // The remaining finger goes on as a drag, without a new begin.
      state_ = TouchState::Dragging;
    }
    std::erase_if(touches_, [&](const TouchInfo& t) { return t.id == data.pointerId; });
    return;
  }
  StopTimers();
  if (state_ == TouchState::Idle) {
    data_.position = data.position;
    SendEvent(hold_);
  }
  if (state_ == TouchState::Dragging) {
    bool fast = lastDelta_.magnitude() > swipeDistance && (Now() - lastDragTime_) < swipeTime;
    data_.position = data.position;
    if (fast) {
      data_.delta = lastDeltaTime_ > 0 ? lastDelta_ / static_cast<float>(lastDeltaTime_) : engine::Vector2::zero();
      SendEvent(swipe_);
    } else {
      SendEvent(endDrag_);
      SendEvent(release_);
    }
  } else {
    data_.position = data.position;
    SendEvent(release_);
  }
  if (state_ == TouchState::Idle || state_ == TouchState::Holding) {
    data_.position = data.position;
    SendEvent(click_);
  }
  state_ = TouchState::Idle;
  touches_.clear();
}

}  // namespace game
