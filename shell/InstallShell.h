#pragma once
// Hands the start-up the shell's page model in place of the core's stand-in
// and builds the app's own scene (ShellRootPrefab) in `scene`. Call once,
// after the player is made and before the start-up object is installed, so
// the start-up makes the shell's model.

#include "platform/engine/Scene.h"

namespace shell {

void InstallShell(engine::Scene& scene);

}  // namespace shell
