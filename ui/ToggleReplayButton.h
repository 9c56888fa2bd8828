#pragma once
// The finish screen's replay switch: a tap bubbles a ToggleReplayEvent up the
// node tree, where the finish screen starts or skips the replay.

#include "ui/NodeEvent.h"

namespace ui {

class ToggleReplayEvent : public NodeEventOf<ToggleReplayEvent> {};

class ToggleReplayButton : public engine::Component {
 public:
  ToggleReplayButton();
  void OnClickEvent(NodeEvent& e, Node& dispatcher);

 private:
  ToggleReplayEvent event_;  // reused for every tap
};

}  // namespace ui
