#pragma once
// The loading view, built in code: a full-screen backdrop; the drawing
// animation (rainbow, the mask that wipes over it, the pen and the five
// points of its path); the progress figure; the progress bar (a coloured
// track under a grey cover whose width shrinks as the load goes on) with the
// brush slider under it; the default tip and three tip templates. Its root
// carries the LoadingViewNew; put it under a screen canvas above the pages.

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace shell {

// The backdrop, the bar's coloured track and the grey cover over what is still to load.
inline constexpr engine::Color kBackdrop{0.98f, 0.95f, 0.93f, 1};
inline constexpr engine::Color kTrackColour{0.96f, 0.45f, 0.55f, 1};
inline constexpr engine::Color kCoverColour{0.85f, 0.83f, 0.82f, 1};

engine::Prefab LoadingViewPrefab();

}  // namespace shell
