/*
 * Pointer events from the registered sources become press, drag and click callbacks on scene
 * objects, along with a list of touches that can be polled. OnInput gathers the frame's events and
 * hands them to Process one by one; Accept may reject one, UpdateTouch records it, then Down, Move
 * or Up acts on it. What a press hit is kept in pointers_ from Down to Up, so later events go to
 * the targets chosen at the start. Callbacks go through Call, which logs what they throw and
 * carries on.
 */
#include "platform/engine/input/EventSystem.h"

#include <algorithm>

#include "platform/engine/Device.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InterfaceWalk.h"
#include "platform/engine/ui/LoopService.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {

// Components are tried in their order on the object, and inactive or disabled ones are passed
// over, so the first usable one wins.
template <class H>
H* HandlerOn(SceneObject* object) {
  if (!object || object->IsDestroyed()) return nullptr;
  for (auto& c : object->components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<H*>(c.get())) return h;
  return nullptr;
}

// The nearest object from `hit` upward with a handler of type H.
template <class H>
SceneObject* FindHandler(SceneObject* hit) {
  // The walk lets a hit on a label reach the button that contains it.
  for (SceneObject* o = hit; o; o = o->parent())
    if (HandlerOn<H>(o)) return o;
  return nullptr;
}

template <class H, class F>
void Call(SceneObject* object, F&& f) {
  // The handler is looked up again for each call, so a target destroyed or disabled since the
  // press is skipped.
  H* h = HandlerOn<H>(object);
  if (!h) return;
  try {
    // An exception stops here, so the remaining callbacks and the frame's other events are still
    // handled.
    f(*h);
  } catch (...) {
    Logger::Get().LogException(std::current_exception());
  }
}

}  // namespace

EventSystem::EventSystem(FrameLoop& loop) : loop_(&loop) {
  // The hook captures this, so the object must stay in place for as long as the loop can run it.
  loop.AddHook(FramePhase::Input, [this] { OnInput(); });
}

EventSystem& EventSystem::Current() { return LoopService<EventSystem>::Get(); }

void EventSystem::AddSource(InputSource& source) {
  // Adding a source twice has no effect, so its events are not taken twice. Only the address is
  // kept: a source must be removed before it goes away.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void EventSystem::RemoveSource(InputSource& source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

const PointerEventData* EventSystem::pointer(int id) const {
  auto it = pointers_.find(id);
  // A null result means this id is not pressed. Otherwise the data belongs to the map and lasts
  // only until the press ends.
  return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::OnInput() {
  Canvas::RefreshAll();
  std::vector<PointerInput> events;
  // All sources are emptied before any event is processed, so a callback that adds or removes a
  // source does not disturb this loop.
  for (InputSource* s : sources_) s->Take(loop_->time().frameCount, events);
  for (const auto& e : events) Process(e);
  // Without events the touch list must still move on to the new frame, or an ended touch would
  // stay in it. The id -1 makes UpdateTouch do that step alone.
  if (events.empty() && touchFrame_ != loop_->time().frameCount) UpdateTouch(PointerInput{-1, -1, {}, {}});
}

// ---- raycasts ----------------------------------------------------------------

std::vector<PointerHit> EventSystem::RaycastAll(Vector2 p) const {
  std::vector<PointerHit> hits;
  auto canvases = Canvas::RootCanvases();
  // Both the canvases and the hits within each one are listed in reverse, so what is visited last
  // comes first and is what Raycast picks.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas& canvas = **it;
    if (canvas.renderMode != RenderMode::ScreenSpaceOverlay) continue;
    auto* raycaster = canvas.sceneObject().GetComponent<PointerRaycaster>();
    if (!raycaster || !raycaster->enabled()) continue;
    std::vector<PointerHit> inCanvas;
    int depth = 0;
    VisitGraphics(canvas, [&](const GraphicVisit& v) {
      // Depth counts every visited graphic, including those that cannot be hit: if the second of
      // three is no target, the hits have depths 3 and 1.
      ++depth;
      if (!v.graphic->raycastTarget || !v.blocksRaycasts) return;
      if (v.clip && !(p.x >= v.clip->xMin() && p.x <= v.clip->xMax() && p.y >= v.clip->yMin() && p.y <= v.clip->yMax()))
        return;
      if (!ScreenMapping::ContainsScreenPoint(v.graphic->rectTransform(), p)) return;
      inCanvas.push_back(PointerHit{&v.graphic->sceneObject(), v.graphic, p, depth, canvas.sortingOrder});
    });
    hits.insert(hits.end(), inCanvas.rbegin(), inCanvas.rend());
  }
  return hits;
}

PointerHit EventSystem::Raycast(Vector2 p) const {
  auto all = RaycastAll(p);
  return all.empty() ? PointerHit{} : all.front();
}

// ---- events --------------------------------------------------------------------

bool EventSystem::Accept(const PointerInput& e) {
  bool began = e.phase == TouchPhase::Began;
  bool ended = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
  // Rejected pointers are tracked as well, since the primary pointer is released only when no
  // pointer at all is down.
  if (began && std::find(down_.begin(), down_.end(), e.pointerId) == down_.end()) down_.push_back(e.pointerId);
  bool accept = true;
  if (!Input::multiTouchEnabled()) {
    if (began && !primary_) primary_ = e.pointerId;
    // With multi-touch off, if finger 1 and then finger 2 go down and finger 1 lifts, finger 2
    // stays ignored; it does not take over as primary.
    accept = primary_ && *primary_ == e.pointerId;
  }
  // The release comes after the decision, so the primary pointer's own end event is still
  // accepted.
  if (ended) {
    down_.erase(std::remove(down_.begin(), down_.end(), e.pointerId), down_.end());
    if (down_.empty()) primary_.reset();
  }
  return accept;
}

void EventSystem::Process(const PointerInput& e) {
  if (!Accept(e)) return;
  // The touch list is updated before any callback runs, so a handler that polls Input sees this
  // event included.
  UpdateTouch(e);
  auto it = pointers_.find(e.pointerId);
  switch (e.phase) {
    case TouchPhase::Began:
      if (it != pointers_.end()) Up(it->second, e);  // a lost up: end the old press first
      Down(e);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      // A move for an id without a press, such as a hovering pointer, calls nothing.
      if (it != pointers_.end()) Move(it->second, e);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (it != pointers_.end()) Up(it->second, e);
      break;
  }
}

void EventSystem::UpdateTouch(const PointerInput& e) {
  int64_t frame = loop_->time().frameCount;
  // This runs at the first update of a frame only; later events of the same frame add to what is
  // there.
  if (touchFrame_ != frame) {
    // A new frame: ended touches leave, the others rest until they move.
    touchFrame_ = frame;
    std::erase_if(touches_, [](const Touch& t) {
      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : touches_) {
      t.phase = TouchPhase::Stationary;
      t.deltaPosition = Vector2::zero();
    }
  }
  if (e.pointerId < 0) return;
  auto t = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& x) { return x.fingerId == e.pointerId; });
  // An id not yet listed enters as Began even if its first event is a move. A second Began
  // replaces the old record, so an id is listed once.
  if (e.phase == TouchPhase::Began || t == touches_.end()) {
    if (t != touches_.end()) touches_.erase(t);
    touches_.push_back(Touch{e.pointerId, e.position, Vector2::zero(), TouchPhase::Began});
    return;
  }
  // Deltas add up within a frame: moves from x = 10 to 14 and then 17 give a delta of 7.
  t->deltaPosition += e.position - t->position;
  t->position = e.position;
  if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
    t->phase = e.phase;
  } else if (t->phase != TouchPhase::Began && e.phase == TouchPhase::Moved) {
    // A touch that began in this frame keeps Began even if it also moved, so code polling once a
    // frame does not miss the start.
    t->phase = TouchPhase::Moved;
  }
}

void EventSystem::Down(const PointerInput& e) {
  Pointer& p = pointers_[e.pointerId];
  p = Pointer{};
  PointerEventData& d = p.data;
  d.pointerId = e.pointerId;
  d.position = d.pressPosition = e.position;
  d.delta = Vector2::zero();
  d.currentRaycast = d.pressRaycast = Raycast(e.position);
  d.clickPending = true;
  d.clickCount = 0;
  SceneObject* hit = d.pressRaycast.gameObject;
  SceneObject* downTarget = FindHandler<PointerDownHandler>(hit);
  p.clickTarget = FindHandler<PointerClickHandler>(hit);
  // The press target also receives the up callback. If nothing handles the down, the click target
  // takes that role.
  d.pressTarget = downTarget ? downTarget : p.clickTarget.Get();
  // The drag target is searched for separately, so pressing a button inside a scrolling list can
  // click the button or drag the list.
  d.dragTarget = FindHandler<DragHandler>(hit);
  p.lastCallbackPosition = e.position;
  // The callback comes last, when all targets are stored and d is complete.
  if (downTarget) Call<PointerDownHandler>(downTarget, [&](auto& h) { h.OnPointerDown(d); });
}

void EventSystem::Move(Pointer& p, const PointerInput& e) {
  PointerEventData& d = p.data;
  d.position = e.position;
  if (!d.dragging) {
    if (!d.dragTarget) return;
    // Distance is measured from the press position, so slow movement adds up over many events.
    // Exactly dragThreshold is not yet a drag.
    if ((e.position - d.pressPosition).magnitude() <= dragThreshold) return;
    d.currentRaycast = Raycast(e.position);
    // The first delta covers the whole way from the press. With a threshold of 10, a move from 0
    // to 6 is silent, and the next one to 12 reports 12.
    d.delta = e.position - p.lastCallbackPosition;
    p.lastCallbackPosition = e.position;
    d.dragging = true;
    // A press that has become a drag can no longer click, even if it returns to where it started.
    d.clickPending = false;
    SceneObject* target = d.dragTarget.Get();
    Call<BeginDragHandler>(target, [&](auto& h) { h.OnBeginDrag(d); });
    Call<DragHandler>(target, [&](auto& h) { h.OnDrag(d); });
    return;
  }
  Vector2 delta = e.position - p.lastCallbackPosition;
  // Stationary events and repeated positions end here without an OnDrag.
  if (delta == Vector2::zero()) return;
  d.currentRaycast = Raycast(e.position);
  d.delta = delta;
  p.lastCallbackPosition = e.position;
  Call<DragHandler>(d.dragTarget.Get(), [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::Up(Pointer& p, const PointerInput& e) {
  int id = p.data.pointerId;
  PointerEventData d = p.data;  // callbacks may start a new press of this id
  ObjectRef<SceneObject> clickTarget = p.clickTarget;
  Vector2 last = p.lastCallbackPosition;
  // The entry goes before the callbacks run, so pointer(id) already answers null inside them
  // unless a new press has begun.
  pointers_.erase(id);
  d.position = e.position;
  d.delta = e.position - last;
  d.currentRaycast = Raycast(e.position);
  Call<PointerUpHandler>(d.pressTarget.Get(), [&](auto& h) { h.OnPointerUp(d); });
  // The release must lead to the same click handler as the press. Letting go over another child of
  // the same button still clicks, while letting go elsewhere does not.
  if (d.clickPending && clickTarget &&
      FindHandler<PointerClickHandler>(d.currentRaycast.gameObject) == clickTarget.Get()) {
    d.clickCount = 1;
    Call<PointerClickHandler>(clickTarget.Get(), [&](auto& h) { h.OnPointerClick(d); });
  }
  // The end of a drag is reported after the up callback, with the final position and the delta
  // since the last drag callback.
  if (d.dragging) {
    Call<EndDragHandler>(d.dragTarget.Get(), [&](auto& h) { h.OnEndDrag(d); });
    d.dragging = false;
  }
}

// ---- Input -----------------------------------------------------------------------

int Input::touchCount() {
  auto* es = LoopService<EventSystem>::Find();
  // Without an event system there are no touches to report, so polling code simply gets 0.
  return es ? es->touchCount() : 0;
}
Touch Input::GetTouch(int index) { return EventSystem::Current().GetTouch(index); }
bool Input::multiTouchEnabled() { return Device::Get().multiTouchEnabled; }
// Accept reads this setting for each event, so a change made in a callback applies from the next
// event on.
void Input::SetMultiTouchEnabled(bool enabled) { Device::Get().multiTouchEnabled = enabled; }

}  // namespace engine
