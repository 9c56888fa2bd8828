#pragma once
// The colouring page, built once in code: the page background, the canvas
// (a scroll view whose content holds the picture rectangle with the places of
// its renderers, the mask panels and the tap cursor), the gesture surface
// with its dispatcher and zoom controller, the particle layer, the bucket
// progress bar, and the heads-up places of the back, reset, hint and bucket
// buttons, the progress and the palette. Its root carries a GamePage with
// every place. Every layer between the page and a place that sends node
// events (the touch surface, the palette strip, the button layer) carries a
// NodeComponent, so their events bubble up to the page's node. Put it under
// a screen canvas; tests, the shell and the app's runner all instantiate
// this one.

#include "platform/engine/Scene.h"

namespace game {

engine::Prefab GamePagePrefab();

}  // namespace game
