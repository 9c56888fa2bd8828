/*
 * Scales the object's rectangle down on pointer-down and back on pointer-up. Both targets derive
 * from the resting scale taken in OnEnable, and Run keeps the latest tween so that the next one
 * can replace it.
 */
#include "ui/BasicZoomButton.h"

#include "platform/engine/ui/RectTransform.h"

namespace ui {

namespace {
engine::RectTransform& RectOf(engine::SceneObject& object) {
  if (auto* rt = object.GetComponent<engine::RectTransform>()) return *rt;
  return object.AddComponent<engine::RectTransform>();
}
engine::TweenPtr Unstarted(engine::TweenPtr tween) {
  tween->Pause();
  return tween;
}
}  // namespace

BasicZoomButton::BasicZoomButton() {
  NodeHandlers::Declare<BasicZoomButton>([](auto& t) {
    t.Add("PointerDownEvent", &BasicZoomButton::OnPointerDownEvent)
        .Add("PointerUpEvent", &BasicZoomButton::OnPointerUpEvent);
  });
}

// Takes the x scale at the moment of enabling as the resting scale for the whole object, replacing
// any value given earlier through SetDefaultScale.
void BasicZoomButton::OnEnable() { defaultScale_ = RectOf(sceneObject()).localScale.x; }

engine::TweenPtr BasicZoomButton::pointerDownTween() {
  // minScale is a factor of the resting scale, not an absolute size: 0.95 with a resting scale of
  // 2 shrinks to 1.9.
  return Unstarted(engine::Tweens::Scale(RectOf(sceneObject()), minScale * defaultScale_, 0.1));
}

engine::TweenPtr BasicZoomButton::pointerUpTween() {
  return Unstarted(engine::Tweens::Scale(RectOf(sceneObject()), defaultScale_, 0.1));
}

// A release during the press tween takes over from it, so that a quick tap
// always ends at the default scale.
void BasicZoomButton::Run(engine::TweenPtr tween) {
  if (running_) running_->Kill();
  running_ = std::move(tween);
  running_->Play();
}

void BasicZoomButton::OnPointerDownEvent(NodeEvent&, Node&) { Run(pointerDownTween()); }
void BasicZoomButton::OnPointerUpEvent(NodeEvent&, Node&) { Run(pointerUpTween()); }

}  // namespace ui
