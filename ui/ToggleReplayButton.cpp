/*
 * Turns a click into a bubbling event, clearing the reused event's captor so none carries over
 * from an earlier tap.
 */
#include "ui/ToggleReplayButton.h"

namespace ui {

ToggleReplayButton::ToggleReplayButton() {
  NodeHandlers::Declare<ToggleReplayButton>(
      [](auto& t) { t.Add("ClickEvent", &ToggleReplayButton::OnClickEvent); });
}

void ToggleReplayButton::OnClickEvent(NodeEvent&, Node& dispatcher) {
  event_.captor = nullptr;
  event_.sender = &dispatcher;
  dispatcher.BubbleEvent(event_);
}

}  // namespace ui
