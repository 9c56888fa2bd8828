#pragma once
// A panel of decorative animations that is left out on low-end devices: once
// the framework is ready it hides itself there and shows itself elsewhere.

#include "platform/engine/Component.h"

namespace ui {

class AnimationItemsPanel : public engine::Component {
 protected:
  void Start() override;

 private:
  engine::Routine ShowWhenReady();
};

}  // namespace ui
