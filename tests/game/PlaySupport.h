#pragma once
// The whole app started headless on a fresh data folder, as the binary starts
// it, with a built-in picture opened on the colouring screen; helpers to find
// where an area lies on screen, to tap it through the real input path and to
// read the screen back.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/Boot.h"
#include "core/BootFactories.h"
#include "core/Booter.h"
#include "core/BusService.h"
#include "core/EngineBootWebClient.h"
#include "core/Framework.h"
#include "core/Utils.h"
#include "core/IMessageListener.h"
#include "data/InstallData.h"
#include "data/offline/OfflineController.h"
#include "game/InstallGame.h"
#include "game/canvas/GameViewAreaRenderer.h"
#include "game/canvas/GameViewTextureManager.h"
#include "game/canvas/GameViewTiledOutlineRenderer.h"
#include "game/controller/GameController.h"
#include "game/controller/PictureOpener.h"
#include "game/palette/GameViewPlanItemView.h"
#include "net/launch/LaunchDataModel.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/InputSource.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/InstallUi.h"

namespace playtest {

namespace fs = std::filesystem;

// The first built-in picture (the friendly ghost).
inline std::string BuiltInId(std::size_t n = 0) { return data::OfflineController::BuiltInPictures().at(n)->id; }

// Records bus messages of the given types, with the loading values.
class Messages : public core::IMessageListener {
 public:
  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override {
    std::vector<core::HandlerTuple> out;
    for (auto t : kTypes)
      out.push_back({t, [this](core::BusMessage& m) {
                       seen.push_back(m.enumType);
                       if (m.enumType == core::BusMessageTypes::LoadingProgress)
                         loading.push_back(static_cast<core::LoadingProgress&>(m).percent);
                     }});
    return out;
  }
  int Count(core::BusMessageTypes type) const {
    int n = 0;
    for (auto t : seen) n += t == type;
    return n;
  }
  static constexpr core::BusMessageTypes kTypes[] = {
      core::BusMessageTypes::LoadingProgress, core::BusMessageTypes::ClickColor,
      core::BusMessageTypes::LightVibrate,    core::BusMessageTypes::GameFinishViewShow,
      core::BusMessageTypes::SwitchToPlan,    core::BusMessageTypes::GameStarted,
      core::BusMessageTypes::LongPressToSwitchColors};
  std::vector<core::BusMessageTypes> seen;
  std::vector<int> loading;
};

// Catches ExitGame above the page.
class ExitCatcher : public engine::Component {
 public:
  ExitCatcher() {
    ui::NodeHandlers::Declare<ExitCatcher>([](auto& t) { t.Add("ExitGame", &ExitCatcher::OnExitGame); });
  }
  void OnExitGame(ui::NodeEvent& e, ui::Node& dispatcher) {
    auto& exit = static_cast<game::ExitGame&>(e);
    exits.push_back(exit.resultTexture != nullptr);
    e.captor = &dispatcher;
  }
  std::vector<bool> exits;  // one per ExitGame: whether it carried the finished picture
};

class PlayTest : public ::testing::Test {
 protected:
  PlayTest() {
    std::random_device rd;
    dataDir = fs::temp_directory_path() / ("brindlemere-play-" + std::to_string(rd()) + std::to_string(rd()));
  }
  ~PlayTest() override {
    Stop();
    std::error_code ec;
    fs::remove_all(dataDir, ec);
  }

  // Starts the app on the data folder and opens `id`; false when it did not start playing.
  bool Start(const std::string& id) {
    core::Boot::ResetForTest();
    core::Framework::Reset();
    data::InstallData();
    net::InstallServices();
    ui::InstallUi();
    game::InstallGame();
    engine::PlayerOptions options;
    options.dataDir = dataDir;
    player = std::make_unique<engine::HeadlessPlayer>(options);
    core::InstallBooter(player->scene(), std::make_shared<core::EngineBootWebClient>());
    opener = &player->scene().Create("PictureOpener").AddComponent<game::PictureOpener>();
    opener->pictureId = id;
    engine::EventSystem::Current().AddSource(input);
    // Listen from the moment the bus exists, before the picture's start can send anything.
    if (!player->StepUntil([] { return core::Framework::GetService<core::BusService>() != nullptr; }, 3000, 1)) {
      ADD_FAILURE() << "the bus never started";
      return false;
    }
    messages = std::make_unique<Messages>();
    core::Framework::GetService<core::BusService>()->AddListener(*messages);
    if (!player->StepUntil([] { return core::Boot::complete().IsDone(); }, 3000, 1)) {
      ADD_FAILURE() << "the start-up did not complete";
      return false;
    }
    bool playing = player->StepUntil([&] { return opener->state() != game::PictureOpener::State::Opening &&
                                                  opener->state() != game::PictureOpener::State::Waiting; },
                                     3000, 1);
    if (!playing || opener->state() != game::PictureOpener::State::Playing) {
      ADD_FAILURE() << "the picture did not open: " << opener->error();
      return false;
    }
    controller = opener->controller();
    // ExitGame starts at the page's own node, so a catcher beside the controller sees every one.
    exits = &controller->sceneObject().AddComponent<ExitCatcher>();
    player->StepFrames(2);
    return true;
  }
  void Stop() {
    if (!player) return;
    engine::EventSystem::Current().RemoveSource(input);
    // Leave as a user would, and let the saves and the finish flow's writes land before the app goes.
    if (controller && controller->inGame()) {
      auto ending = controller->EndGame();
      player->StepUntil([&] { return ending.IsDone(); }, 600, 1);
    }
    // An outline tile may still be rendering on the workers into the renderer's buffers.
    player->StepUntil([] { return !game::GameViewTiledOutlineRenderer::tileRendering; }, 3000, 2);
    player->StepUntil([] { return false; }, 60, 5);
    messages.reset();
    player.reset();
    core::Boot::ResetForTest();
    core::Framework::Reset();
    core::BootFactories::Clear();
    core::Utils::ResetForTest();
    // The canvas keeps a few process-wide marks that a new app in this process must not inherit.
    game::GameViewTiledOutlineRenderer::pendingTask.reset();
    game::GameViewTiledOutlineRenderer::tileRendering = false;
    game::GameViewTextureManager::loadingInProgress = false;
    controller = nullptr;
  }
  // Lets saves and animations run out: steps until `done`, with real time for the workers.
  bool Settle(const std::function<bool()>& done, int frames = 3000) { return player->StepUntil(done, frames, 1); }

  // The screen point of a picture point (0..1 across, y upward).
  engine::Vector2 ScreenOf(engine::Vector2 normalized) const {
    auto& rt = *controller->imageRenderer;
    engine::Rect r = rt.rect();
    engine::Vector3 world = rt.TransformPoint({r.x + normalized.x * r.width, r.y + normalized.y * r.height, 0});
    return {world.x, world.y};
  }
  engine::Vector2 CentreOf(const data::Area& area) const {
    auto size = controller->progressData()->imageRenderSpecific.stencilSize;
    return {area.info->centerX / size[0], 1 - area.info->centerY / size[1]};
  }
  // A finger down and up through the event system, as the window or a script gives it.
  void Tap(engine::Vector2 screen) {
    int64_t f = player->frameCount() + 1;
    input.Down(f, 0, screen);
    input.Up(f + 1, 0, screen);
    player->StepFrames(2);
  }
  // The screen as drawn at the end of the next frame, top row last (row 0 is the bottom).
  std::vector<engine::Color32> Screenshot() {
    engine::InterfaceRenderer::Current().CaptureNextFrame();
    player->Step();
    return engine::Graphics::ReadPixels(*engine::InterfaceRenderer::Current().ScreenTarget());
  }
  engine::Color32 PixelAt(const std::vector<engine::Color32>& screen, engine::Vector2 p) const {
    int w = player->options().screenWidth;
    return screen.at(static_cast<std::size_t>(static_cast<int>(p.y)) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(static_cast<int>(p.x)));
  }
  // The area whose region pixel lies under a picture point, or none.
  data::Area* AreaUnder(engine::Vector2 normalized) const {
    auto size = controller->progressData()->imageRenderSpecific.stencilSize;
    engine::Color32 c = controller->gameViewAreaRenderer->GetStencilColor(static_cast<int>(normalized.x * size[0]),
                                                                          static_cast<int>(normalized.y * size[1]));
    if (c.a == 0) return nullptr;
    auto it = controller->areas().find(c.b + 256 * c.g);
    return it == controller->areas().end() ? nullptr : it->second;
  }

  // A picture point well inside `area` (its region pixels all round), or the area's number position.
  engine::Vector2 PointIn(const data::Area& area) const {
    auto size = controller->progressData()->imageRenderSpecific.stencilSize;
    const float margin = 12;
    for (float y = margin; y < size[1] - margin; y += 8)
      for (float x = margin; x < size[0] - margin; x += 8) {
        bool inside = true;
        for (float dy : {-margin, 0.0f, margin})
          for (float dx : {-margin, 0.0f, margin})
            inside = inside && AreaUnder({(x + dx) / size[0], (y + dy) / size[1]}) == &area;
        if (inside) return {x / size[0], y / size[1]};
      }
    return CentreOf(area);
  }

  fs::path dataDir;
  std::unique_ptr<engine::HeadlessPlayer> player;
  engine::ScriptedInput input;
  game::PictureOpener* opener = nullptr;
  game::GameController* controller = nullptr;
  std::unique_ptr<Messages> messages;
  ExitCatcher* exits = nullptr;
};

}  // namespace playtest
