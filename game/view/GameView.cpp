/*
 * Activates or deactivates its own object, only when the flag changes.
 */
#include "game/view/GameView.h"

#include "platform/engine/SceneObject.h"

namespace game {

void GameView::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  sceneObject().SetActive(visible);
}

}  // namespace game
