/*
 * One coroutine, begun in Start, carries an id from check to running game. It waits for the app's
 * boot, asks the play model for the picture, falls back to the built-in list, then builds the
 * canvas and awaits the controller. The state goes from Waiting through Opening to Playing, and a
 * failed step ends it in Failed with the reason kept in error_. The component may be destroyed
 * during a wait, so each wait is followed by a check before members are used again.
 */
#include "game/controller/PictureOpener.h"

#include "core/Boot.h"
#include "core/DataService.h"
#include "core/Framework.h"
#include "data/GamePlayModel.h"
#include "data/offline/OfflineController.h"
#include "data/records/PictureId.h"
#include "game/controller/ColouringPage.h"
#include "game/controller/GameController.h"
#include "game/view/GameView.h"
#include "game/view/GamePage.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/CanvasFitter.h"

namespace game {

namespace {
// The colouring screen's canvas sits above the start-up's.
constexpr int kCanvasOrder = 10;
}  // namespace

// Start, not Awake: the id is set right after the component is added.
void PictureOpener::Start() { Open().Forget(); }

// Only records and logs the reason; it does not stop the coroutine, so callers must co_return
// straight after it.
void PictureOpener::Fail(const std::string& why) {
  error_ = why;
  state_ = State::Failed;
  engine::LogError("[PictureOpener] " + why);
}

engine::Task<> PictureOpener::Open() {
  // Held by the coroutine itself, so it can still be read after the component is gone.
  auto life = sceneObject().lifeToken();
  if (!data::IsSafePictureId(pictureId)) {
    // Quotes at most 80 bytes, which keeps an overlong id from filling the log.
    Fail("\"" + pictureId.substr(0, 80) + "\" is not a picture id");
    co_return;
  }
  co_await core::Boot::complete();
  if (life->destroyed) co_return;
  // Set only after boot, so a refused id goes from Waiting directly to Failed.
  state_ = State::Opening;

  auto* dataService = core::Framework::GetService<core::DataService>();
  auto* model = dataService && dataService->HasModel<core::GamePlayModel>()
                    ? dynamic_cast<data::GamePlayModel*>(dataService->GetModel<core::GamePlayModel>())
                    : nullptr;
  if (!model) {
    Fail("the picture data did not start");
    co_return;
  }
  std::shared_ptr<data::LevelInfoExtendable> level;
  // A registered picture wins over a built-in one with the same id; the built-in list is searched
  // only when this yields nothing.
  if (model->IsRegistered(pictureId)) {
    std::vector<std::string> ids;
    ids.push_back(pictureId);
    auto found = co_await model->RegisterLevels(std::move(ids));
    if (life->destroyed) co_return;
    if (!found.empty()) level = found.front();
  }
  if (!level)
    for (auto& builtIn : data::OfflineController::BuiltInPictures())
      if (builtIn->id == pictureId) level = builtIn;
  if (!level) {
    Fail("no built-in or stored picture has the id " + pictureId);
    co_return;
  }

  engine::SceneObject& canvasObject = sceneObject().scene()->Create("ColouringCanvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.sortingOrder = kCanvasOrder;
  canvasObject.AddComponent<engine::PointerRaycaster>();
  canvasObject.AddComponent<ui::CanvasFitter>();
  ColouringPage page = BuildColouringPage(canvasObject);
  controller_ = page.controller;
  if (page.page->view) page.page->view->SetVisible(true);
  try {
    co_await controller_->StartGame(level, shell::ViewType::None, "");
  } catch (const std::exception& e) {
    // The exception may arrive after destruction, and Fail writes to members, so the token is
    // checked here too.
    if (life->destroyed) co_return;
    Fail("the picture " + pictureId + " could not be opened: " + e.what());
    co_return;
  }
  if (life->destroyed) co_return;
  // The start-up switches multi-touch off outside a picture; entering one
  // switches it on, so the canvas can be pinched.
  engine::Input::SetMultiTouchEnabled(true);
  state_ = State::Playing;
  engine::Log("[PictureOpener] Playing " + pictureId);
}

}  // namespace game
