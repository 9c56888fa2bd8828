#pragma once
// Hands the start-up the interface toolkit's real services and theme
// manager in place of the core's stand-ins. Call before the first frame.

namespace ui {

void InstallUi();

}  // namespace ui
