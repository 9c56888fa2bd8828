#include "game/InstallGame.h"

namespace game {

void InstallGame() {}

}  // namespace game
