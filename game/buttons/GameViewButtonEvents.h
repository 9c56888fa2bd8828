#pragma once
// The node events the in-game buttons bubble to the game controller (and,
// on the finish screen, to the finish flow).

#include "ui/NodeEvent.h"

namespace game {

class GameViewBackButtonClickEvent : public ui::NodeEventOf<GameViewBackButtonClickEvent> {};
class GameViewTryBackButtonClickEvent : public ui::NodeEventOf<GameViewTryBackButtonClickEvent> {};
class GameViewResetButtonClickEvent : public ui::NodeEventOf<GameViewResetButtonClickEvent> {};

}  // namespace game
