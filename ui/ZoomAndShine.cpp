/*
 * Runs the button's looping pulse and shine from its enable and disable hooks. Each call first
 * kills the old sequence, which would otherwise loop without end, and restores scale and bar
 * position, so switching off leaves the resting look.
 */
#include "ui/ZoomAndShine.h"

#include "platform/engine/ui/RectTransform.h"

namespace ui {

void ZoomAndShine::PlayAnimation(bool on) {
  if (sequence_) sequence_->Kill();
  sequence_.reset();
  auto* self = sceneObject().GetComponent<engine::RectTransform>();
  if (self) self->localScale = {1, 1, 1};
  // Without a bar there is no pulse either, only the scale reset.
  if (!ShineBar) return;
  auto& bar = ShineBar->rectTransform();
  bar.SetAnchoredPosition({shineStart_x, 0});
  if (!on || !self) return;
  auto pulse = [self](float to) {
    auto tween = engine::Tweens::Scale(*self, to, 0.5);
    tween->SetEase(engine::Ease::Linear);
    return tween;
  };
  sequence_ = engine::Tweens::NewSequence();
  sequence_->Append(pulse(1.1f))
      .Append(pulse(1))
      .Append(pulse(1.1f))
      .Append(pulse(1))
      .Append(engine::Tweens::AnchorPosX(bar, shineEnd_x, 0.5))
      .AppendCallback([&bar, x = shineStart_x] { bar.SetAnchoredPosition({x, bar.anchoredPosition().y}); });
  sequence_->SetDelay(0.5).SetKillOnFinish(false).SetLoops(-1, engine::LoopType::Restart);
  sequence_->Play();
}

}  // namespace ui
