/*
 * Turns gestures on the canvas into panning and zooming of the scroll view's content, and reports
 * the result by bubbled events and bus messages. Drags and pinches feed one synthetic pointer into
 * the scroll view, while routines handle the glide back after a pinch and the reset to a focus
 * point. Both routines write the content's scale, so a reset stops a running revision first. Code
 * that changes scale or position by gesture, revision or reset marks the layout dirty, and Update
 * then resizes the content and its margins once per frame. Init must come first, since it supplies
 * the zoom limits and the screen size used throughout.
 */
#include "game/view/GameViewScrollViewController.h"

#include <algorithm>
#include <cmath>

#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "game/input/MultiTouchEventDispatcher.h"
#include "game/view/ThumbnailImageController.h"
#include "platform/engine/Device.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/tween/SmoothDamp.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "ui/ResolutionService.h"

namespace game {

namespace {

// The scale revision after a pinch glides back inside the limits...
constexpr float kReviseSmoothTime = 0.1f;
constexpr float kReviseMaxSpeed = 10000;
constexpr float kReviseDone = 0.001f;
// ...and an animated reset glides scale and position to the target.
constexpr float kResetSmoothTime = 0.15f;
constexpr float kResetScaleMaxSpeed = 1000;
constexpr float kResetPositionMaxSpeed = 30000;
constexpr float kResetScaleDone = 0.001f;
constexpr float kResetPositionDone = 0.01f;
// A swipe's glide counts as stopped below this speed on both axes (units a second).
constexpr float kInertiaStopSpeed = 5;
// TranslateWithScale's tween, seconds.
constexpr double kTranslateDuration = 0.8;
// Rubber band past the limits: the overshoot over which the shown scale grows by one decade.
constexpr float kAboveMaxSpan = 30;
constexpr float kBelowMinSpan = 2;

float DeltaTime() { return static_cast<float>(engine::FrameLoop::Current().time().deltaTime); }

// Without a registered bus service the message is simply dropped.
void SendBus(core::BusMessage&& message) {
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->SendMessage(message);
}

}  // namespace

GameViewScrollViewController::GameViewScrollViewController() {
  using Self = GameViewScrollViewController;
  // The keys are event names as plain text, so a misspelt one would still compile but its handler
  // would not be reached.
  ui::NodeHandlers::Declare<Self>([](auto& t) {
    t.Add("MultiTouchClick", &Self::OnMultiTouchClick)
        .Add("MultiTouchLongPress", &Self::OnMultiTouchLongPress)
        .Add("MultiTouchHold", &Self::OnMultiTouchHold)
        .Add("MultiTouchBeginDrag", &Self::OnMultiTouchBeginDrag)
        .Add("MultiTouchDrag", &Self::OnMultiTouchDrag)
        .Add("MultiTouchEndDrag", &Self::OnMultiTouchEndDrag)
        .Add("MultiTouchRelease", &Self::OnMultiTouchRelease)
        .Add("MultiTouchSwipe", &Self::OnMultiTouchSwipe)
        .Add("MultiTouchBeginPinch", &Self::OnMultiTouchBeginPinch)
        .Add("MultiTouchPinch", &Self::OnMultiTouchPinch)
        .Add("MultiTouchEndPinch", &Self::OnMultiTouchEndPinch);
  });
}

engine::RectTransform* GameViewScrollViewController::Content() const {
  return scrollRect ? scrollRect->content : nullptr;
}

// Falls back from the viewport to the scroll view's own rectangle, then to this object's, so a
// reset can find a centre without a separate viewport.
engine::RectTransform& GameViewScrollViewController::View() const {
  if (scrollRect && scrollRect->viewport) return *scrollRect->viewport;
  return engine::RectTransformOf(scrollRect ? scrollRect->sceneObject() : sceneObject());
}

void GameViewScrollViewController::Start() { pointerData_ = engine::PointerEventData{}; }

// ---- operations ----------------------------------------------------------------

void GameViewScrollViewController::Init(float minZoomScale, float maxZoomScale, engine::Vector2 centerOffset) {
  if (auto* resolution = core::Framework::GetService<ui::ResolutionService>()) {
    auto r = resolution->GetCurrentResolution();
    screenResolution_ = {r[0], r[1]};
  } else {
    const auto& d = engine::Device::Get();
    screenResolution_ = {static_cast<float>(d.screenWidth), static_cast<float>(d.screenHeight)};
  }
  minZoomScale_ = minZoomScale;
  maxZoomScale_ = maxZoomScale;
  centerOffset_ = centerOffset;
  // Comes last because the reset reads the centre offset and reports a zoom normalised by the
  // limits set above.
  Reset(true, 1);
}

void GameViewScrollViewController::Reset(bool immediate, float targetScale) {
  if (scrollRect) scrollRect->SetEnabled(true);
  // An animated request made while a reset is running is dropped and the running one keeps its
  // target; an immediate request replaces it. The bus message goes out in either case.
  if (immediate || !isResetRunning()) StartReset(immediate, engine::Vector3::zero(), targetScale);
  SendBus(core::GameViewScaleReset());
}

void GameViewScrollViewController::Reset(engine::Vector2 targetPos, float targetScale) {
  StopReset();
  engine::Vector2 size = renderTargetTransform ? renderTargetTransform->rect().size() : engine::Vector2::zero();
  // Converts 0..1 across the picture to local units around its centre, which relies on a centred
  // pivot. With a width of 1000, x = 0.25 gives 0.25 × 1000 - 500 = -250.
  StartReset(false, {targetPos.x * size.x - size.x / 2, targetPos.y * size.y - size.y / 2, 0}, targetScale);
  SendBus(core::GameViewScaleReset());
}

// Takes the zoom as a fraction of the allowed range: with limits 1 and 5, a value of 0.5 gives
// scale 3. Unlike the animated form of Reset(bool, float), it replaces a reset that is already
// running, and it announces a scale change instead of a scale reset.
void GameViewScrollViewController::Focus(engine::Vector2 normalizedPosition, float normalizedZoomScale) {
  StopReset();
  engine::Vector2 size = renderTargetTransform ? renderTargetTransform->rect().size() : engine::Vector2::zero();
  float scale = minZoomScale_ + (maxZoomScale_ - minZoomScale_) * normalizedZoomScale;
  StartReset(false, {normalizedPosition.x * size.x - size.x / 2, normalizedPosition.y * size.y - size.y / 2, 0},
             scale);
  SendBus(core::GameViewScaleChanged());
}

void GameViewScrollViewController::TranslateWithScale(engine::Vector3 worldPos, float scale) {
  auto* content = Content();
  if (!content) return;
  // Keeps the scroll view from moving the content while the tweens do. Nothing here switches it on
  // again when they end; ClearState and Reset(bool, float) do.
  scrollRect->SetEnabled(false);
  engine::Tweens::Move(*content, worldPos, kTranslateDuration)->SetEase(engine::Ease::InOutCubic);
  engine::Tweens::Scale(*content, scale, kTranslateDuration)->SetEase(engine::Ease::InOutCubic);
}

void GameViewScrollViewController::ClearState() {
  StopReset();
  StopRevision();
  if (scrollRect) scrollRect->SetEnabled(true);
  dragging_ = false;
}

// Clears only the touch state kept by the dispatcher on this same object; this controller's
// routines and drag flag are left to ClearState.
void GameViewScrollViewController::ResetState() {
  if (auto* dispatcher = GetComponent<MultiTouchEventDispatcher>()) dispatcher->ResetState();
}

float GameViewScrollViewController::GetNormalizedScale() const {
  auto* content = Content();
  // Equal limits would divide by zero below.
  if (!content || maxZoomScale_ == minZoomScale_) return 0;
  // The clamp hides the rubber band from listeners: with limits 1 and 4, a scale of 2.5 gives 0.5,
  // and an overshoot to 5.2 still gives 1.
  return std::clamp((content->localScale.x - minZoomScale_) / (maxZoomScale_ - minZoomScale_), 0.0f, 1.0f);
}

bool GameViewScrollViewController::isRevisingScale() const { return IsRoutineRunning(reviseRoutine_); }
bool GameViewScrollViewController::isResetRunning() const { return IsRoutineRunning(resetRoutine_); }

// ---- events sent -------------------------------------------------------------------

void GameViewScrollViewController::SendZoomEvent() {
  auto* content = Content();
  if (!nodeComponent || !content) return;
  // The same event object is sent each time, so a captor left from the previous bubble must be
  // cleared.
  zoomChanged_.captor = nullptr;
  zoomChanged_.sender = &nodeComponent->node();
  zoomChanged_.scale = content->localScale.x;
  zoomChanged_.normalizedScale = GetNormalizedScale();
  nodeComponent->node().BubbleEvent(zoomChanged_);
}

void GameViewScrollViewController::SendTranslationEndEvent() {
  auto* content = Content();
  if (!nodeComponent || !content) return;
  translationEnd_.captor = nullptr;
  translationEnd_.sender = &nodeComponent->node();
  translationEnd_.position = content->anchoredPosition();
  nodeComponent->node().BubbleEvent(translationEnd_);
}

// Fills and bubbles a tap or long press. `position` refers to the field inside `e`, so it has to
// be written before the bubble. A touch outside the picture sends nothing at all.
void GameViewScrollViewController::SendPositionEvent(ui::NodeEvent& e, engine::Vector2& position,
                                                     const MultiTouchEventData* data) {
  if (!data || !renderTargetTransform || !nodeComponent) return;
  if (!engine::ScreenMapping::ContainsScreenPoint(*renderTargetTransform, data->position)) return;
  engine::Vector2 p;
  if (!engine::ScreenMapping::ScreenToLocal(*renderTargetTransform, data->position, nullptr, p)) return;
  if (cursor) cursor->SetPosition(renderTargetTransform->TransformPoint({p.x, p.y, 0}));
  engine::Rect r = renderTargetTransform->rect();
  // Subtracting the rectangle's minimum makes this independent of the pivot: in a picture 1000
  // wide with xMin = -500, a local x of -250 becomes 0.25.
  position = {(p.x - r.xMin()) / r.width, (p.y - r.yMin()) / r.height};
  e.captor = nullptr;
  e.sender = &nodeComponent->node();
  nodeComponent->node().BubbleEvent(e);
}

// ---- gestures ------------------------------------------------------------------------

void GameViewScrollViewController::OnMultiTouchClick(ui::NodeEvent& e, ui::Node&) {
  SendPositionEvent(click_, click_.position, MultiTouchDataOf(e));
}

void GameViewScrollViewController::OnMultiTouchLongPress(ui::NodeEvent& e, ui::Node&) {
  SendPositionEvent(longPress_, longPress_.position, MultiTouchDataOf(e));
}

void GameViewScrollViewController::OnMultiTouchHold(ui::NodeEvent&, ui::Node&) {
  // A finger laid down stops a glide, and the glide's end is reported at
  // once: nothing else would tell the game where the content came to rest.
  bool gliding = waitForInertiaStop_;
  waitForInertiaStop_ = false;
  if (scrollRect) scrollRect->SetVelocity(engine::Vector2::zero());
  if (gliding) SendTranslationEndEvent();
}

void GameViewScrollViewController::BeginDrag(const MultiTouchEventData& data) {
  // A disabled scroll view refuses the drag, which is how an animated reset holds off fingers.
  // `dragging_` then stays false, and later drag or pinch events try again.
  if (dragging_ || !scrollRect || !scrollRect->isActiveAndEnabled()) return;
  dragPosition_ = data.currentPosition;
  pointerData_.pressRaycast = data.pressRaycast;
  pointerData_.position = dragPosition_;
  pointerData_.dragging = true;
  scrollRect->OnBeginDrag(pointerData_);
  layoutDirty_ = true;
  dragging_ = true;
}

void GameViewScrollViewController::OnMultiTouchBeginDrag(ui::NodeEvent& e, ui::Node&) {
  if (auto* data = MultiTouchDataOf(e)) BeginDrag(*data);
}

void GameViewScrollViewController::OnMultiTouchDrag(ui::NodeEvent& e, ui::Node&) {
  auto* data = MultiTouchDataOf(e);
  if (!data) return;
  if (!dragging_) {
    // Reached when the begin was refused or a reset ended the drag under the finger. The drag
    // restarts from the current position, so the content does not jump.
    BeginDrag(*data);
    return;
  }
  // Adds up movements instead of taking the finger's position. Pinches advance the same point, so
  // panning carries on smoothly between one and two fingers.
  dragPosition_ += data->delta;
  pointerData_.pressRaycast = data->pressRaycast;
  pointerData_.position = dragPosition_;
  scrollRect->OnDrag(pointerData_);
  layoutDirty_ = true;
}

// Only reports where the content is. The scroll view's drag stays open until a release or a swipe
// closes it through EndDrag.
void GameViewScrollViewController::OnMultiTouchEndDrag(ui::NodeEvent&, ui::Node&) { SendTranslationEndEvent(); }

// Closes the scroll view's drag at the given position. The velocity is cleared after OnEndDrag, so
// that whatever speed the drag left behind cannot start a glide; a swipe keeps it.
void GameViewScrollViewController::EndDrag(const MultiTouchEventData& data, bool keepVelocity) {
  dragging_ = false;
  pointerData_.dragging = false;
  pointerData_.delta = engine::Vector2::zero();
  pointerData_.position = data.position;
  pointerData_.pressRaycast = data.pressRaycast;
  if (!scrollRect) return;
  scrollRect->OnEndDrag(pointerData_);
  if (!keepVelocity) scrollRect->SetVelocity(engine::Vector2::zero());
}

void GameViewScrollViewController::OnMultiTouchRelease(ui::NodeEvent& e, ui::Node&) {
  auto* data = MultiTouchDataOf(e);
  if (!data || !dragging_) return;
  EndDrag(*data, false);  // no glide after a normal release
}

void GameViewScrollViewController::OnMultiTouchSwipe(ui::NodeEvent& e, ui::Node&) {
  auto* data = MultiTouchDataOf(e);
  if (!data || !dragging_) return;
  EndDrag(*data, true);
  // The resting place is not known yet, so the end is reported later, by Update once the glide has
  // slowed or by a hold that stops it.
  waitForInertiaStop_ = true;
}

void GameViewScrollViewController::OnMultiTouchBeginPinch(ui::NodeEvent& e, ui::Node&) {
  auto* data = MultiTouchDataOf(e);
  if (!data) return;
  // A pinch also pans, so it needs an open drag; if the scroll view refuses one, the pinch does
  // not begin.
  if (!dragging_) BeginDrag(*data);
  if (!dragging_) return;
  StopRevision();
  // Starts from the scale on screen, not from the unlimited value the previous pinch may have
  // left.
  if (auto* content = Content()) pinchScale_ = content->localScale.x;
}

void GameViewScrollViewController::OnMultiTouchPinch(ui::NodeEvent& e, ui::Node& n) {
  auto* data = MultiTouchDataOf(e);
  if (!data) return;
  if (!dragging_) {
    // A reset in mid-pinch clears `dragging_`. Beginning again reloads the scale the reset left,
    // so the next factor does not apply to an old one.
    OnMultiTouchBeginPinch(e, n);
    return;
  }
  DoPinch(*data);
}

void GameViewScrollViewController::OnMultiTouchEndPinch(ui::NodeEvent&, ui::Node&) {
  if (scrollRect) scrollRect->SetVelocity(engine::Vector2::zero());
  StopRevision();
  // Started after every pinch; when the scale is already within the limits the routine finds
  // nothing to revise.
  reviseRoutine_ = StartRoutine(ReviseScale());
  SendBus(core::GameViewScaleChanged());
}

// ---- pinch ------------------------------------------------------------------------------

float GameViewScrollViewController::ClampScale(float factor) {
  pinchScale_ *= factor;
  float mn = minZoomScale_, mx = maxZoomScale_;
  if (pinchScale_ > mx) return mx + mx * std::log10((pinchScale_ - mx + kAboveMaxSpan) / kAboveMaxSpan);
  if (pinchScale_ < mn) return mn - mn * std::log10((mn - pinchScale_ + kBelowMinSpan) * (1 / kBelowMinSpan));
  return pinchScale_;
}

// Scales the content while keeping the picture point under `screenPoint` in place: it notes the
// point's world position, applies the scale, and moves the content back by the difference.
void GameViewScrollViewController::ScaleAbout(engine::Vector2 screenPoint, float s) {
  auto* content = Content();
  if (!content || !renderTargetTransform) return;
  engine::Vector2 p;
  bool anchored = engine::ScreenMapping::ScreenToLocal(*renderTargetTransform, screenPoint, nullptr, p);
  engine::Vector3 before = renderTargetTransform->TransformPoint({p.x, p.y, 0});
  content->localScale = {s, s, 1};
  // With no local point to hold on to, the scale still applies but the content is not shifted.
  if (!anchored) return;
  engine::Vector3 after = renderTargetTransform->TransformPoint({p.x, p.y, 0});
  scrollRect->UpdateContentPos(before - after);
}

void GameViewScrollViewController::DoPinch(const MultiTouchEventData& data) {
  // The factor is the ratio of finger distances: from 200 to 220 units the delta is 20, so the
  // scale grows by 220 / 200 = 1.1.
  float previousDistance = data.distance - data.distanceDelta;
  // Two fingers on one pixel give no factor: the scale stays as it is.
  if (previousDistance != 0) ScaleAbout(data.currentPosition, ClampScale(data.distance / previousDistance));
  dragPosition_ += data.delta;
  pointerData_.pressRaycast = data.pressRaycast;
  pointerData_.position = dragPosition_;
  scrollRect->OnDrag(pointerData_);  // two-finger panning
  layoutDirty_ = true;
  // Kept for ReviseScale, which has no fingers to ask once the pinch has ended.
  lastPinchCentre_ = data.currentPosition;
  SendZoomEvent();
}

engine::Routine GameViewScrollViewController::ReviseScale() {
  auto* content = Content();
  if (!content) co_return;
  float current = content->localScale.x;
  // Inside the limits the target equals the current scale and no glide is needed; a shown 5.2 with
  // a maximum of 4 glides down to 4.
  float target = std::clamp(current, minZoomScale_, maxZoomScale_);
  if (current == target) {
    co_await engine::WaitForNextFrame();
    co_return;
  }
  float velocity = 0;
  while (std::fabs(current - target) > kReviseDone) {
    current = engine::SmoothDamp(current, target, velocity, kReviseSmoothTime, kReviseMaxSpeed, DeltaTime());
    ScaleAbout(lastPinchCentre_, current);
    layoutDirty_ = true;
    SendZoomEvent();
    co_await engine::WaitForNextFrame();
  }
  // The loop stops within a thousandth of the target, so the exact limit is set here; the
  // remaining step is too small to need anchoring again.
  content->localScale = {target, target, 1};
  layoutDirty_ = true;
  SendZoomEvent();
  SendTranslationEndEvent();
}

void GameViewScrollViewController::StopRevision() {
  if (reviseRoutine_) StopRoutine(reviseRoutine_);
  reviseRoutine_ = {};
}

// ---- reset ------------------------------------------------------------------------------

void GameViewScrollViewController::StartReset(bool immediate, engine::Vector3 focusPos, float focusScale) {
  // Ending the old reset first means at most one runs, and the scroll view is enabled again before
  // the new one takes over.
  StopReset();
  resetRoutine_ = StartRoutine(DoReset(immediate, focusPos, focusScale));
}

void GameViewScrollViewController::StopReset() {
  if (resetRoutine_) StopRoutine(resetRoutine_);
  resetRoutine_ = {};
  EndAnimatedReset();
}

void GameViewScrollViewController::EndAnimatedReset() {
  // An animated reset cut short must not leave the tools refused and the
  // canvas frozen.
  if (!isReseting) return;
  isReseting = false;
  if (scrollRect) scrollRect->SetEnabled(true);
}

void GameViewScrollViewController::OnDisable() {
  // Switching the page off ends our routines without their last step.
  resetRoutine_ = {};
  reviseRoutine_ = {};
  EndAnimatedReset();
}

engine::Routine GameViewScrollViewController::DoReset(bool immediate, engine::Vector3 focusPos, float focusScale) {
  auto* content = Content();
  if (!content || !renderTargetTransform || !scrollRect) co_return;
  if (dragging_) {
    // The scroll view must see its drag closed before the content is moved from here, or the next
    // drag step would work from an outdated start.
    scrollRect->OnEndDrag(pointerData_);
    dragging_ = false;
  }
  scrollRect->SetVelocity(engine::Vector2::zero());
  StopRevision();

  engine::Vector3 s{focusScale, focusScale, focusScale};
  engine::Vector3 restore = content->localScale;
  // Borrows the final scale for a moment to learn where the focus point would lie with the content
  // unmoved, then restores it. The gap from there to the view's centre is the whole move needed,
  // so `d` suits both the instant and the animated path.
  content->localScale = s;
  engine::Vector3 f = renderTargetTransform->TransformPoint(focusPos);
  content->localScale = restore;
  engine::RectTransform& view = View();
  engine::Vector2 centre = view.rect().center() + centerOffset_;
  engine::Vector3 c = view.TransformPoint({centre.x, centre.y, 0});
  engine::Vector3 d = c - f;

  if (immediate) {
    content->localScale = s;
    content->SetPosition(content->position() + d);
    layoutDirty_ = true;
    // Read after the move, so the loading thumbnail gets the picture's final place.
    if (loadingCtr) loadingCtr->TargetPos = renderTargetTransform->position();
    SendZoomEvent();
    SendTranslationEndEvent();
    // Lasts one frame longer, during which isResetRunning() stays true and an animated Reset(bool,
    // float) is ignored.
    co_await engine::WaitForNextFrame();
    co_return;
  }

  // Off for the whole glide, so that neither drags nor the scroll view's own movement work against
  // the values written below.
  scrollRect->SetEnabled(false);
  engine::Vector3 t = content->position() + d;
  isReseting = true;
  engine::Vector3 scaleVelocity, positionVelocity;
  while (true) {
    float dt = DeltaTime();
    engine::Vector3 scale =
        engine::SmoothDamp(content->localScale, s, scaleVelocity, kResetSmoothTime, kResetScaleMaxSpeed, dt);
    engine::Vector3 position =
        engine::SmoothDamp(content->position(), t, positionVelocity, kResetSmoothTime, kResetPositionMaxSpeed, dt);
    // Both scale and position must have arrived; the exact targets are then set, so no rounding
    // remains.
    if ((scale - s).magnitude() < kResetScaleDone && (position - t).magnitude() < kResetPositionDone) {
      content->localScale = s;
      content->SetPosition(t);
      layoutDirty_ = true;
      SendZoomEvent();
      SendTranslationEndEvent();
      // Cleared after the last events, so their handlers still see the reset as in progress.
      isReseting = false;
      scrollRect->SetEnabled(true);
      co_return;
    }
    content->localScale = scale;
    content->SetPosition(position);
    layoutDirty_ = true;
    SendZoomEvent();
    SendTranslationEndEvent();
    co_await engine::WaitForNextFrame();
  }
}

// ---- per frame --------------------------------------------------------------------------

void GameViewScrollViewController::Update() {
  // Both axes must be slow, and clearing the flag first makes each glide report its end once.
  if (waitForInertiaStop_ && scrollRect && std::fabs(scrollRect->velocity().x) < kInertiaStopSpeed &&
      std::fabs(scrollRect->velocity().y) < kInertiaStopSpeed) {
    waitForInertiaStop_ = false;
    SendTranslationEndEvent();
  }
  // Several gesture events may arrive within a frame; the flag reduces them to one layout pass.
  if (layoutDirty_) {
    layoutDirty_ = false;
    UpdateLayout();
  }
}

void GameViewScrollViewController::UpdateLayout() {
  auto* content = Content();
  if (!content || !renderTargetTransform || !scrollRect) return;
  engine::Vector2 v = engine::RectTransformOf(scrollRect->sceneObject()).rect().size();
  engine::Vector2 r = renderTargetTransform->rect().size();
  engine::Vector3 rs = renderTargetTransform->localScale;
  engine::Vector3 k = content->localScale;
  engine::Vector2 e = screenResolution_;
  // A zero scale would make the divisions below meaningless, so the old sizes stay.
  if (k.x == 0) return;
  float w = r.x * rs.x * k.x;
  // The result is in the content's own units, hence the division by its scale. For a view 1000
  // wide and a picture 800 wide with its own scale at 1: at content scale 1 the picture is
  // narrower than the view, giving 2 × 1000 = 2000; at scale 2 it is 1600 wide, giving (1600 +
  // 1000) / 2 = 1300, which leaves half a view on each side on screen.
  float width = (w < v.x ? 2 * v.x : w + v.x) / k.x;
  float h = r.y * rs.y * k.y;
  // The height is divided by the x scale too: the content scales uniformly.
  float height = (h < v.y ? 2 * v.y : h + v.y) / k.x;
  // Room around the picture so its edge can be dragged to the middle of the view.
  content->SetSize({width, height});
  if (top) {
    // The gap between picture and content edge plus half a screen, so the margin reaches beyond
    // the content. With height 2000, picture 800 and screen 1600 it is (2000 - 800 + 1600) / 2 =
    // 1400, that is 600 of gap and 800 extra.
    top->SetSize({width + e.x, (height - r.y + e.y) / 2});
    top->SetAnchoredPosition({0, e.y / 2});
  }
  if (bottom) {
    bottom->SetSize({width + e.x, (height - r.y + e.y) / 2});
    bottom->SetAnchoredPosition({0, -e.y / 2});
  }
  if (left) {
    // The side margins have the picture's height plus one screen height, while the top and bottom
    // ones run across the full width.
    left->SetSize({(width - r.x + e.x) / 2, r.y + e.y});
    left->SetAnchoredPosition({-e.x / 2, 0});
  }
  if (right) {
    right->SetSize({(width - r.x + e.x) / 2, r.y + e.y});
    right->SetAnchoredPosition({e.x / 2, 0});
  }
}

}  // namespace game
