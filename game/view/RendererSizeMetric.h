#pragma once
// The size in canvas units the picture's canvas (areas, numbers, outline)
// gets on the current screen: four markers placed around the page's free
// space bound it; a normal picture gets the largest square that fits, a
// wallpaper picture the full height at its aspect. The game controller sets
// the picture's render specifics when a picture starts and reads both values.

#include "core/ImageRenderSpecific.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class RendererSizeMetric : public engine::Component {
 public:
  // Markers around the free space, set by the prefab.
  engine::RectTransform* metricTop = nullptr;
  engine::RectTransform* metricBottom = nullptr;
  engine::RectTransform* metricLeft = nullptr;
  engine::RectTransform* metricRight = nullptr;

  void SetRenderSpecific(const core::ImageRenderSpecific& specific) { specific_ = specific; }
  const core::ImageRenderSpecific& renderSpecific() const { return specific_; }

  // (width, height) in canvas units.
  engine::Vector2 adaptedSize() const;
  // Offset of the canvas centre from the page's centre, canvas units.
  engine::Vector2 adaptedCenterOffset() const;

 private:
  core::ImageRenderSpecific specific_;
};

}  // namespace game
