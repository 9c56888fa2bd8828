#pragma once
// The load-failure popup, built in code: a dimming backdrop, a panel with
// the picture's thumbnail, the reason and a retry and a cancel button (each
// also closes the popup). Its root carries the LoadingFailedPopup, registered
// as LoadingFailed; put it under the popup canvas.

#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace shell {

// The popup's panel and its two buttons.
inline constexpr engine::Color kPanelColour{1, 1, 1, 1};
inline constexpr engine::Color kRetryColour{0.96f, 0.45f, 0.55f, 1};
inline constexpr engine::Color kCancelColour{0.75f, 0.75f, 0.78f, 1};

engine::Prefab LoadingFailedPopupPrefab();

}  // namespace shell
