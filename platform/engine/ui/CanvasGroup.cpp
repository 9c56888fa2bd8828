/*
 * Walks from an object up through its parents, combining the enabled groups found on the way.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/SceneObject.h"

namespace engine {

float CanvasGroup::AlphaFor(const SceneObject& object) {
  float a = 1;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      a *= g->alpha;
      // The climb ends only after the other groups on this same object have counted. An alpha of
      // 0.5 under a parent's 0.5 gives 0.25, or 0.5 if this group ignores its parents.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return a;
}

bool CanvasGroup::BlocksRaycastsFor(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    bool stop = false;
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!g->blocksRaycasts) return false;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

}  // namespace engine
