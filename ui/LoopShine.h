#pragma once
// A shine bar that sweeps across a call-to-action button again and again
// while the button is shown.

#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Image.h"

namespace ui {

class LoopShine : public engine::Component {
 public:
  engine::Image* ShineBar = nullptr;
  float shineStart_x = 0;
  float shineEnd_x = 0;

  // Puts the bar back at its start; with `on`, starts the endless sweep
  // (0.5 s in, a 0.7 s loop).
  void PlayAnimation(bool on);
  const std::shared_ptr<engine::Sequence>& sequence() const { return sequence_; }

 protected:
  void OnEnable() override { PlayAnimation(true); }
  void OnDisable() override { PlayAnimation(false); }

 private:
  std::shared_ptr<engine::Sequence> sequence_;
};

}  // namespace ui
