#pragma once
// The two ways out of a picture: the back button leaves at once, the
// try-back button lets the game controller decide whether to ask the user
// to stay first. Each bubbles its event from its own node on a click, then
// tells the bus that a back button was clicked. One event object per
// button, reused for every click.

#include "game/buttons/GameViewButtonEvents.h"
#include "platform/engine/Component.h"
#include "ui/NodeEvent.h"

namespace game {

// The click handling both buttons share; E is the event bubbled.
template <class E>
class GameViewBackButtonOf : public engine::Component {
 public:
  void OnClickEvent(ui::NodeEvent& e, ui::Node& dispatcher);

 protected:
  E event_;
};

class GameViewBackButton : public GameViewBackButtonOf<GameViewBackButtonClickEvent> {
 public:
  GameViewBackButton();
};

class GameViewTryBackButton : public GameViewBackButtonOf<GameViewTryBackButtonClickEvent> {
 public:
  GameViewTryBackButton();
};

}  // namespace game
