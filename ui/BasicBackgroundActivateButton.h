#pragma once
// Press feedback for a button with a background: the background fades out
// while the button is held and back in when it is released.

#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Image.h"
#include "ui/NodeEvent.h"

namespace ui {

class BasicBackgroundActivateButton : public engine::Component {
 public:
  BasicBackgroundActivateButton();
  engine::Image* background = nullptr;

  // Fade out in 0.2 s / back in in 0.3 s, made but not started; null without a background.
  engine::TweenPtr pointerDownTween();
  engine::TweenPtr pointerUpTween();

  void OnPointerDownEvent(NodeEvent& e, Node& dispatcher);
  void OnPointerUpEvent(NodeEvent& e, Node& dispatcher);

 private:
  void Run(engine::TweenPtr tween);
  engine::TweenPtr running_;
};

}  // namespace ui
