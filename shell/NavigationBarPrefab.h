#pragma once
// The navigation bar, built in code: a dark background over the bottom of
// the main canvas and a button layer whose first three children are the
// library, daily and gallery buttons (spaced by NavigationView::Init). The
// collections button stands in the bar inactive: the library page opens the
// collections page, and the bar still knows its red dot. Its root carries the
// NavigationView; put it under the main canvas (stretched over it).

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace shell {

// The bar's background and the red dots.
inline constexpr engine::Color kBarColour{0.11f, 0.11f, 0.14f, 1};
inline constexpr engine::Color kRedDotColour{0.93f, 0.2f, 0.22f, 1};

engine::Prefab NavigationBarPrefab();

}  // namespace shell
