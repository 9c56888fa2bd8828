#pragma once
// Press feedback for a button: it shrinks a little while held and comes back
// when released.

#include "platform/engine/tween/Tween.h"
#include "ui/NodeEvent.h"

namespace ui {

class BasicZoomButton : public engine::Component {
 public:
  BasicZoomButton();
  float minScale = 0.95f;

  void SetDefaultScale(float scale) { defaultScale_ = scale; }
  float defaultScale() const { return defaultScale_; }
  // The press and release tweens (0.1 s each), made but not started.
  engine::TweenPtr pointerDownTween();
  engine::TweenPtr pointerUpTween();

  void OnPointerDownEvent(NodeEvent& e, Node& dispatcher);
  void OnPointerUpEvent(NodeEvent& e, Node& dispatcher);

 protected:
  void OnEnable() override;

 private:
  void Run(engine::TweenPtr tween);
  float defaultScale_ = 1;
  engine::TweenPtr running_;
};

}  // namespace ui
