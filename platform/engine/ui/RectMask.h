#pragma once
// Clips the drawing and the pointer hits of everything below its object to
// its rectangle (the axis-aligned bounds of the rectangle in world space).
// Nested masks intersect.

#include "platform/engine/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
