#pragma once
// The app's own scene above the start-up object, built in code: the root
// view controller at the top of the node tree; the main canvas with the four
// pages (empty until their screens fill them) and the navigation bar; the
// game canvas with the colouring page; the loading canvas; the popup canvas
// with the load-failure popup. Canvases draw in this order: game, main,
// loading, popups.

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace shell {

// Each empty page has a tint of its own, so a switch shows.
inline constexpr engine::Color kLibraryColour{0.97f, 0.93f, 0.88f, 1};
inline constexpr engine::Color kCollectionColour{0.9f, 0.94f, 0.97f, 1};
inline constexpr engine::Color kDailyColour{0.93f, 0.97f, 0.9f, 1};
inline constexpr engine::Color kGalleryColour{0.96f, 0.91f, 0.96f, 1};

// Sorting orders of the shell's canvases (the main canvas's are MainUIView's).
inline constexpr int kGameCanvasOrder = 2;
inline constexpr int kLoadingCanvasOrder = 10;
inline constexpr int kPopupCanvasOrder = 20;

engine::Prefab ShellRootPrefab();

}  // namespace shell
