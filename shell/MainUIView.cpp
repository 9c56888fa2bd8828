/*
 * Switches the main canvas on or off and changes its sorting order when visibility really changes,
 * finding the canvas on first need.
 */
#include "shell/MainUIView.h"

#include "platform/engine/SceneObject.h"

namespace shell {

engine::Canvas* MainUIView::MainCanvas() {
  if (!canvas_) canvas_ = GetComponent<engine::Canvas>();
  return canvas_;
}

void MainUIView::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (auto* canvas = MainCanvas()) {
    canvas->SetEnabled(visible);
    canvas->sortingOrder = visible ? kShownSortingOrder : kHiddenSortingOrder;
  }
}

}  // namespace shell
