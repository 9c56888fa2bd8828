#pragma once
// Playing an input script on the app: the scale from design units to screen
// pixels, and the headless run that lasts as long as the script.

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/window/FrontEnd.h"

namespace app {

// Screen pixels per design unit: the canvas scale of the 750 × 1334 design on this screen.
float DesignScale();
// Steps until the script has finished (or `options.frames` ran, when set, or a
// quit was asked for), paced unless `options.paced` is false, then writes
// `options.screenshot` if asked. Returns 0, or 1 when the script or the screenshot failed.
int RunScriptHeadless(engine::HeadlessPlayer& player, engine::InputScript& script,
                      const engine::FrontEndOptions& options);

}  // namespace app
