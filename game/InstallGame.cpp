/*
 * Registers the canvas shaders, then installs this module's HighlightTextureService as the boot
 * factory for the core type.
 */
#include "game/InstallGame.h"

#include "core/BootFactories.h"
#include "game/canvas/CanvasShaders.h"
#include "game/highlight/HighlightTextureService.h"

namespace game {

void InstallGame() {
  RegisterCanvasShaders();
  core::BootFactories::Install<core::HighlightTextureService, HighlightTextureService>();
}

}  // namespace game
