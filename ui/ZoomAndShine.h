#pragma once
// A call-to-action button that pulses twice and then sweeps a shine bar
// across itself, over and over while it is shown.

#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Image.h"

namespace ui {

class ZoomAndShine : public engine::Component {
 public:
  engine::Image* ShineBar = nullptr;
  float shineStart_x = 0;
  float shineEnd_x = 0;

  // Puts the bar back at its start and the button at scale 1; with `on`,
  // starts the endless pulse and sweep (0.5 s in, a 2.5 s loop).
  void PlayAnimation(bool on);
  const std::shared_ptr<engine::Sequence>& sequence() const { return sequence_; }

 protected:
  void OnEnable() override { PlayAnimation(true); }
  void OnDisable() override { PlayAnimation(false); }

 private:
  std::shared_ptr<engine::Sequence> sequence_;
};

}  // namespace ui
