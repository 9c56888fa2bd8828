#pragma once
// The transition that reveals a finished picture: the raw image on this
// object draws the outline and the filled picture through the clear
// material, and "_ClearRange" runs from 0 to 1 along an in-out cubic curve.

#include <memory>

#include "platform/engine/Component.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace ui {

class ClearController : public engine::Component {
 public:
  static constexpr const char* kMaterialPath = "Materials/ClearMaterial";

  // Starts the reveal over `duration` seconds of frame time. A duration of
  // under one frame (or none) shows the filled picture in the first frame.
  void StartAnimation(float duration, std::shared_ptr<engine::Texture> outline,
                      std::shared_ptr<engine::Texture> filled);
  // This object's own copy of the material, once an animation started.
  const std::shared_ptr<engine::Material>& material() const { return material_; }

  // 4x³ below 0.5, 1 + 4(x − 1)³ from 0.5 on.
  static float InOutCubic(float x);

 private:
  engine::Routine Reveal(float duration);
  std::shared_ptr<engine::Material> material_;
  engine::RoutineHandle running_;
};

}  // namespace ui
