#pragma once
// Walks a canvas's graphics in drawing order (parents before children,
// siblings by index) with what applies to each: the alpha of its groups, the
// clip of its masks and whether input can reach it. The renderer and the
// pointer raycaster share it, so what is hit is what is drawn.

#include <functional>
#include <optional>

#include "platform/engine/Math.h"

namespace engine {

class Canvas;
class Graphic;

struct GraphicVisit {
  Graphic* graphic = nullptr;
  float alpha = 1;                // canvas groups × canvas renderer
  std::optional<Rect> clip;       // world space; none: unclipped
  bool blocksRaycasts = true;     // no group above lets input through
};

void VisitGraphics(Canvas& canvas, const std::function<void(const GraphicVisit&)>& visit);

// The axis-aligned world bounds of an object's rect transform.
Rect WorldBoundsOf(const class RectTransform& rect);

}  // namespace engine
