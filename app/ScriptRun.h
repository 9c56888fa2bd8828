#pragma once
// The app's own headless run when it plays an input script or opens a
// picture at start: the scale from design units to screen pixels, and a run
// that lasts as long as the script and stops early on a failure.

#include <functional>
#include <string>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/window/FrontEnd.h"

namespace app {

// Screen pixels per design unit: the canvas scale of the 750 × 1334 design on this screen.
float DesignScale();
// Steps until the script (if any) has finished, `options.frames` ran (when set; 600 without a
// script), a quit was asked for, or `failure` names a reason to stop; paced unless
// `options.paced` is false; then writes `options.screenshot` if asked. Returns 0, or 1 when
// the script, the screenshot or the run failed.
int RunHeadless(engine::HeadlessPlayer& player, engine::InputScript* script, const engine::FrontEndOptions& options,
                const std::function<std::string()>& failure);

}  // namespace app
