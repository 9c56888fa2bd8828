#pragma once
// The colouring screen as the app runs it: the game page (GamePagePrefab)
// with the game controller on its root and the controller's parts in the
// page's places (area renderer, number mesh, outline, palette strip,
// progress indicator, try-back and reset buttons), plus the off-screen
// canvas on which the progress saver draws thumbnails. The shell and the
// app's picture opener build it once and keep it for the run.

namespace engine {
class SceneObject;
}

namespace game {

class GameController;
class GamePage;

struct ColouringPage {
  GamePage* page = nullptr;
  GameController* controller = nullptr;
};

// Builds the page under `canvas` (a screen canvas with a pointer raycaster).
ColouringPage BuildColouringPage(engine::SceneObject& canvas);

}  // namespace game
