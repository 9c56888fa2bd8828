#pragma once
// The small progress bar shown while a bucket fills areas one by one: it
// fades in empty, creeps to full over 3.5 s while the bucket works, and fades
// out when done. The bar's width is a tween of its transform, its fades are
// tweens of its image; hiding stops only the fades, so a running width
// animation carries on under the fade.

#include "platform/engine/Component.h"

namespace engine {
class Image;
}

namespace game {

class ProcessBarControllor : public engine::Component {
 public:
  // Full bar, canvas units.
  static constexpr float kWidth = 96;
  static constexpr float kHeight = 8;

  engine::Image* BG = nullptr;     // set by the prefab
  engine::Image* myBar = nullptr;

  void DisplayBar();
  void showAutoAnimation();
  void DisableBar();
  void ResetBar();
  // 0..1 of the full width, animated over 0.2 s.
  void SetValue(float value);

 protected:
  void Start() override;
};

}  // namespace game
