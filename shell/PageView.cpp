/*
 * Shows or hides a page by scaling its root to 1 or 0 and matching the canvas group's input flags,
 * also once on Awake.
 */
#include "shell/PageView.h"

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace shell {

void PageView::SetVisible(bool visible) {
  visible_ = visible;
  Apply();
}

void PageView::Apply() {
  float s = visible_ ? 1.0f : 0.0f;
  engine::RectTransformOf(sceneObject()).localScale = {s, s, s};
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    group->interactable = visible_;
    group->blocksRaycasts = visible_;
  }
}

}  // namespace shell
