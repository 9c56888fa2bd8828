#pragma once
// The root view of the game page: one flag, `visible`, that switches the
// page's object on and off when it changes. The app shell sets it when it
// enters a picture and clears it when it returns to the main pages.

#include "platform/engine/Component.h"

namespace game {

class GameView : public engine::Component {
 public:
  bool visible() const { return visible_; }
  // Stores the value and switches the object when it differs; the same value does nothing.
  void SetVisible(bool visible);

 private:
  bool visible_ = true;
};

}  // namespace game
