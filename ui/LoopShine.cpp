/*
 * Each call kills the old sequence before it resets the bar, so two sweeps never move it at once.
 */
#include "ui/LoopShine.h"

#include "platform/engine/ui/RectTransform.h"

namespace ui {

void LoopShine::PlayAnimation(bool on) {
  if (sequence_) sequence_->Kill();
  sequence_.reset();
  if (!ShineBar) return;
  auto& bar = ShineBar->rectTransform();
  bar.SetAnchoredPosition({shineStart_x, 0});
  if (auto* rt = sceneObject().GetComponent<engine::RectTransform>()) rt->localScale = {1, 1, 1};
  if (!on) return;
  sequence_ = engine::Tweens::NewSequence();
  // One pass moves the bar, waits, then puts x back while keeping the current y.
  sequence_->Append(engine::Tweens::AnchorPosX(bar, shineEnd_x, 0.5))
      .AppendInterval(0.2)
      .AppendCallback([&bar, x = shineStart_x] { bar.SetAnchoredPosition({x, bar.anchoredPosition().y}); });
  sequence_->SetDelay(0.5).SetKillOnFinish(false).SetLoops(-1, engine::LoopType::Restart);
  sequence_->Play();
}

}  // namespace ui
