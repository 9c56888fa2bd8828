#include "game/view/RendererSizeMetric.h"

#include <algorithm>

#include "platform/engine/ui/RectTransform.h"

namespace game {

namespace {

// The canvas sits this far below the middle of the free space, canvas units.
constexpr float kCenterDrop = 70;

float Y(const engine::RectTransform* t) { return t ? t->localPosition().y : 0; }
float X(const engine::RectTransform* t) { return t ? t->localPosition().x : 0; }

}  // namespace

engine::Vector2 RendererSizeMetric::adaptedSize() const {
  float h = Y(metricTop) - Y(metricBottom);
  if (specific_.canvasType != core::ImageRenderSpecific::CanvasType::Normal) {
    float ratio = specific_.heightAspectRatio;
    return {ratio != 0 ? h / ratio : 0, h};
  }
  float side = std::min(h, X(metricRight) - X(metricLeft));
  return {side, side};
}

engine::Vector2 RendererSizeMetric::adaptedCenterOffset() const {
  return {0, (Y(metricTop) + Y(metricBottom)) * 0.5f - kCenterDrop};
}

}  // namespace game
