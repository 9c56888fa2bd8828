#pragma once
// The shell's own sprites, drawn by code once per run: the navigation
// buttons' press frames (an atlas whose sprites are named as the buttons
// look them up: "library00", "library01", "daily00", "MyArt00",
// "collection-4x_00", ...) and the loading view's rainbow. Main thread only.

#include <memory>

#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/SpriteAtlas.h"

namespace shell {

// Pixels of one press frame (square).
inline constexpr int kNavigationFramePixels = 72;

// Two frames per page button: 00 the resting icon, 01 the pressed, lit one.
std::shared_ptr<engine::SpriteAtlas> NavigationFrameAtlas();
// Seven horizontal colour bands, red on top.
std::shared_ptr<engine::Sprite> RainbowSprite();

}  // namespace shell
