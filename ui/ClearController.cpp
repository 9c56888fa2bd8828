/*
 * Puts a private copy of the clear material on the object's raw image and drives its "_ClearRange"
 * from a routine, one step per frame. StartAnimation may be called again during a reveal: it
 * installs a fresh material at 0 and stops the earlier routine.
 */
#include "ui/ClearController.h"

#include <algorithm>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/SceneObject.h"

namespace ui {

// Slow at both ends: 0.25 gives 0.0625 and 0.75 gives 0.9375. The two branches meet at 0.5, so the
// reveal does not jump there.
float ClearController::InOutCubic(float x) {
  if (x < 0.5f) return 4 * x * x * x;
  float y = x - 1;
  return 1 + 4 * y * y * y;
}

void ClearController::StartAnimation(float duration, std::shared_ptr<engine::Texture> outline,
                                     std::shared_ptr<engine::Texture> filled) {
  auto* image = sceneObject().GetComponent<engine::RawImage>();
  auto shared = engine::Resources::Get().Load<engine::Material>(kMaterialPath);
  if (!image || !shared) {
    engine::LogError(std::string("The clear transition needs a raw image and the material ") + kMaterialPath);
    return;
  }
  // Our own copy: the loaded material is shared by every user of the resource.
  material_ = std::make_shared<engine::Material>(*shared);
  material_->SetTexture("_OutlineTex", std::move(outline));
  material_->SetTexture("_FilledTex", std::move(filled));
  material_->SetFloat("_ClearRange", 0);
  image->material = material_;
  image->SetMaterialDirty();
  if (running_) StopRoutine(running_);
  running_ = StartRoutine(Reveal(duration));
}

engine::Routine ClearController::Reveal(float duration) {
  // Holds the material this run began with, independent of later changes to the member.
  auto material = material_;
  float t = 0;
  // At least one step, so that a duration of none still ends revealed.
  do {
    // Clamping to the duration makes the last step land on exactly 1, however long the frame was.
    // With a duration of 0, x is set to 1 directly, which avoids dividing by zero.
    t = std::min(t + static_cast<float>(engine::GameTime().deltaTime), duration);
    float x = duration > 0 ? t / duration : 1;
    material->SetFloat("_ClearRange", InOutCubic(x));
    co_await engine::WaitForNextFrame();
  } while (t < duration);
}

}  // namespace ui
