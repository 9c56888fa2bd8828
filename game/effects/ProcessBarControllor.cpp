/*
 * Drives two images with linear tweens: the background only fades, while the bar fades and also
 * changes width. Width is set at once by ResetBar or animated by SetValue and showAutoAnimation;
 * both ways write the same transform. Either image may be null, and its part is then skipped.
 */
#include "game/effects/ProcessBarControllor.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

namespace {

constexpr double kValueSeconds = 0.2;
constexpr double kAutoFillSeconds = 3.5;
constexpr double kBackgroundInSeconds = 0.5;
constexpr double kBarInSeconds = 0.3;
constexpr double kOutSeconds = 0.3;

}  // namespace

// Fades both images out from whatever alpha the prefab gave them and leaves the bar at zero width.
void ProcessBarControllor::Start() {
  DisableBar();
  ResetBar();
}

void ProcessBarControllor::ResetBar() {
  if (myBar) engine::RectTransformOf(myBar->sceneObject()).SetSize({0, kHeight});
}

void ProcessBarControllor::SetValue(float value) {
  if (!myBar) return;
  // A value of 0.5 gives a width of 48 at the fixed height of 8. The value is not clamped, so
  // callers keep it within 0..1.
  engine::Tweens::Size(engine::RectTransformOf(myBar->sceneObject()), {value * kWidth, kHeight}, kValueSeconds)
      ->SetEase(engine::Ease::Linear);
}

void ProcessBarControllor::showAutoAnimation() {
  if (!myBar) return;
  engine::Tweens::Size(engine::RectTransformOf(myBar->sceneObject()), {kWidth, kHeight}, kAutoFillSeconds)
      ->SetEase(engine::Ease::Linear);
}

void ProcessBarControllor::DisplayBar() {
  // Emptied before the fade-in, so the previous run's width is not shown again.
  ResetBar();
  if (BG) engine::Tweens::Fade(*BG, 1, kBackgroundInSeconds)->SetEase(engine::Ease::Linear);
  if (myBar) engine::Tweens::Fade(*myBar, 1, kBarInSeconds)->SetEase(engine::Ease::Linear);
}

void ProcessBarControllor::DisableBar() {
  if (BG) engine::Tweens::Fade(*BG, 0, kOutSeconds)->SetEase(engine::Ease::Linear);
  if (myBar) {
    // The image's fades only: the width tween targets the transform and runs on.
    engine::Tweens::Kill(static_cast<const engine::Component*>(myBar));
    engine::Tweens::Fade(*myBar, 0, kOutSeconds)->SetEase(engine::Ease::Linear);
  }
  ResetBar();
}

}  // namespace game
