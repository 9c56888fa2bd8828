#pragma once
// An alpha for a whole subtree of interface objects, multiplied into every
// graphic below it, plus whether the subtree takes pointer input at all
// ("catches taps"). Groups nest by multiplying, unless a group ignores the
// groups above it.

#include "platform/engine/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // The product of the alphas of the enabled groups on `object` and above.
  static float AlphaFor(const SceneObject& object);
  // False when an enabled group on `object` or above lets pointer input through.
  static bool BlocksRaycastsFor(const SceneObject& object);
};

}  // namespace engine
