#pragma once
// Hands the start-up the colouring game's real services in place of the core's stand-ins and registers the
// game's shaders. Call before the first frame, beside the other subsystems' Install calls.

namespace game {

void InstallGame();

}  // namespace game
