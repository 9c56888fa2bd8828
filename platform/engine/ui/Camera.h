#pragma once
// A camera that draws camera canvases into its target texture when asked.
// It never draws by itself: code points it at a texture and calls Render
// once (the progress saver's snapshot of the picture).

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class RenderTexture;

class Camera : public Component {
 public:
  std::shared_ptr<RenderTexture> targetTexture;
  // Cleared to first; opaque white by default.
  Color backgroundColor = Color::white();
  bool clearBeforeRender = true;

  // Draws every enabled camera canvas whose camera this is, by sorting order.
  void Render();
};

}  // namespace engine
