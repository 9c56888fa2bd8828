#pragma once
// The palette's swatch template (GameViewPlanItem with its number, swatch,
// fill bar, shadow and background) and the strip that holds them.

#include "platform/engine/Scene.h"

namespace game {

engine::Prefab PlanItemPrefab();
// The strip: a horizontal scroll view of `height` units across its parent's bottom,
// with its GameViewPlanItemView wired to the swatch template.
engine::Prefab PaletteStripPrefab();

}  // namespace game
