/*
 * Turns pointer-down and pointer-up node events into fades of the background's alpha. Each handler
 * has a paused tween built and hands it to Run, which kills the fade it played before and starts
 * the new one.
 */
#include "ui/BasicBackgroundActivateButton.h"

namespace ui {

BasicBackgroundActivateButton::BasicBackgroundActivateButton() {
  NodeHandlers::Declare<BasicBackgroundActivateButton>([](auto& t) {
    t.Add("PointerDownEvent", &BasicBackgroundActivateButton::OnPointerDownEvent)
        .Add("PointerUpEvent", &BasicBackgroundActivateButton::OnPointerUpEvent);
  });
}

engine::TweenPtr BasicBackgroundActivateButton::pointerDownTween() {
  if (!background) return nullptr;
  auto tween = engine::Tweens::Fade(*background, 0, 0.2);
  // Handed out paused, so a caller decides when it starts; for the pointer handlers that is Run.
  tween->Pause();
  return tween;
}

engine::TweenPtr BasicBackgroundActivateButton::pointerUpTween() {
  if (!background) return nullptr;
  auto tween = engine::Tweens::Fade(*background, 1, 0.3);
  tween->Pause();
  return tween;
}

// The newer fade replaces the one still running, so a quick tap ends shown.
void BasicBackgroundActivateButton::Run(engine::TweenPtr tween) {
  // Without a background there is no tween, and the press passes without effect.
  if (!tween) return;
  if (running_) running_->Kill();
  running_ = std::move(tween);
  running_->Play();
}

void BasicBackgroundActivateButton::OnPointerDownEvent(NodeEvent&, Node&) { Run(pointerDownTween()); }
void BasicBackgroundActivateButton::OnPointerUpEvent(NodeEvent&, Node&) { Run(pointerUpTween()); }

}  // namespace ui
