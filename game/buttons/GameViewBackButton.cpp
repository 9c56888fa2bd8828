/*
 * Both buttons register the same templated click handler, which captures the incoming click,
 * bubbles the button's own event and then notifies the bus.
 */
#include "game/buttons/GameViewBackButton.h"

#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"

namespace game {

template <class E>
void GameViewBackButtonOf<E>::OnClickEvent(ui::NodeEvent& e, ui::Node& dispatcher) {
  e.captor = &dispatcher;
  auto* node = GetComponent<ui::NodeComponent>();
  if (node) {
    // The event object is reused, so the captor left by the previous click must be cleared before
    // it bubbles again.
    event_.captor = nullptr;
    event_.sender = &node->node();
    node->node().BubbleEvent(event_);
  }
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->SendMessage(core::BackButtonClicked());
}

// The template's body is visible only here, so both versions are instantiated explicitly.
template class GameViewBackButtonOf<GameViewBackButtonClickEvent>;
template class GameViewBackButtonOf<GameViewTryBackButtonClickEvent>;

GameViewBackButton::GameViewBackButton() {
  ui::NodeHandlers::Declare<GameViewBackButton>(
      [](auto& t) { t.Add("ClickEvent", &GameViewBackButton::OnClickEvent); });
}

GameViewTryBackButton::GameViewTryBackButton() {
  ui::NodeHandlers::Declare<GameViewTryBackButton>(
      [](auto& t) { t.Add("ClickEvent", &GameViewTryBackButton::OnClickEvent); });
}

}  // namespace game
