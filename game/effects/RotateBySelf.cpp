/*
 * Each frame adds speed times elapsed seconds to the angle, so frame rate does not matter: 0.02 s
 * turns it by -0.5 degrees.
 */
#include "game/effects/RotateBySelf.h"

#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

void RotateBySelf::Update() {
  auto& rt = engine::RectTransformOf(sceneObject());
  engine::Vector3 e = rt.localEulerAngles();
  e.z += kDegreesPerSecond * static_cast<float>(engine::FrameLoop::Current().time().deltaTime);
  rt.SetLocalEulerAngles(e);
}

}  // namespace game
