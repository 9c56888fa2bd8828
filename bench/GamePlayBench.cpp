// A fill tap on the colouring screen to the frame that shows it, on the 306-area bench picture: the whole
// app runs headless, the picture is open, and each iteration lifts a finger on the next unfilled area of
// the selected plan and steps the one frame that takes the tap, fills the area and draws the screen.
// "next_frame" reports the share of taps whose colour was on screen at the end of that frame (target 1).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/Boot.h"
#include "core/BootFactories.h"
#include "core/Booter.h"
#include "core/EngineBootWebClient.h"
#include "core/Framework.h"
#include "data/InstallData.h"
#include "data/records/LevelInfoExtendable.h"
#include "game/InstallGame.h"
#include "game/canvas/GameViewAreaRenderer.h"
#include "game/controller/ColouringPage.h"
#include "game/controller/GameController.h"
#include "net/launch/LaunchDataModel.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/InputSource.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/CanvasFitter.h"
#include "ui/InstallUi.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kPicture = "grid-300";
constexpr const char* kAddress = "aa_zip_bench_grid_300.txt";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The app's assets with the bench picture's package added under an asset address of its own.
fs::path AssetsWithBenchPicture(const fs::path& root, nlohmann::json& entry) {
  const fs::path extra = BRINDLEMERE_EXTRA_CONTENT;
  for (auto& e : nlohmann::json::parse(ReadAll(extra / "index.json")))
    if (e.at("name") == kPicture) entry = e;
  const fs::path shipped = fs::path(BRINDLEMERE_CONTENT_OUT) / "assets";
  auto catalog = nlohmann::json::parse(ReadAll(shipped / "catalog.json"));
  fs::path assets = root / "assets";
  fs::create_directories(assets);
  fs::create_directory_symlink(shipped / "generated", assets / "generated");
  fs::create_symlink(extra / entry.at("package").get<std::string>(), assets / "bench.zip");
  catalog["assets"][kAddress] = {{"file", "bench.zip"}, {"kind", "text"}};
  std::ofstream(assets / "catalog.json") << catalog.dump();
  return assets;
}

struct OpenPicture {
  fs::path root = fs::temp_directory_path() / ("brindlemere-bench-play-" + std::to_string(std::random_device{}()));
  std::unique_ptr<engine::HeadlessPlayer> player;
  engine::ScriptedInput input;
  game::GameController* controller = nullptr;

  bool Open() {
    nlohmann::json entry;
    fs::path assets = AssetsWithBenchPicture(root, entry);
    data::InstallData();
    net::InstallServices();
    ui::InstallUi();
    game::InstallGame();
    engine::PlayerOptions options;
    options.dataDir = root / "data";
    player = std::make_unique<engine::HeadlessPlayer>(options);
    engine::Assets::Get().SetRoot(assets);
    core::InstallBooter(player->scene(), std::make_shared<core::EngineBootWebClient>());
    engine::EventSystem::Current().AddSource(input);
    if (!player->StepUntil([] { return core::Boot::complete().IsDone(); }, 600)) return false;
    auto& canvas = player->scene().Create("ColouringCanvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::PointerRaycaster>();
    canvas.AddComponent<ui::CanvasFitter>();
    controller = game::BuildColouringPage(canvas).controller;
    auto level = std::make_shared<data::LevelInfoExtendable>(entry.at("id").get<std::string>());
    level->zipAddress = kAddress;
    level->imageType = entry.at("imageType").get<std::string>();
    level->sizeType = entry.at("sizeType").get<std::string>();
    auto start = controller->StartGame(level, shell::ViewType::None, "");
    return player->StepUntil([&] { return start.IsDone(); }, 6000, 1) && !start.IsFaulted();
  }
  ~OpenPicture() {
    if (player) {
      engine::EventSystem::Current().RemoveSource(input);
      player.reset();
    }
    core::Boot::ResetForTest();
    core::Framework::Reset();
    core::BootFactories::Clear();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  engine::Vector2 ScreenOf(const data::Area& area) const {
    auto size = controller->progressData()->imageRenderSpecific.stencilSize;
    engine::Vector2 n{area.info->centerX / size[0], 1 - area.info->centerY / size[1]};
    auto& rt = *controller->imageRenderer;
    engine::Rect r = rt.rect();
    engine::Vector3 w = rt.TransformPoint({r.x + n.x * r.width, r.y + n.y * r.height, 0});
    return {w.x, w.y};
  }
  data::Area* NextArea() const {
    if (!controller->currentPlan()) return nullptr;
    for (int32_t id : *controller->currentPlan()->info->indices)
      if (!controller->areas().at(id)->filled()) return controller->areas().at(id);
    return nullptr;
  }
};

void BM_FillTapToShownFrame(benchmark::State& state) {
  OpenPicture app;
  if (!app.Open()) {
    state.SkipWithError("the bench picture did not open");
    return;
  }
  auto& renderer = engine::InterfaceRenderer::Current();
  int taps = 0, shownNextFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    data::Area* area = app.NextArea();
    if (!area || app.controller->operationRecord()->gameComplete()) {
      state.ResumeTiming();
      state.SkipWithError("the picture ran out of areas");
      break;
    }
    engine::Vector2 at = app.ScreenOf(*area);
    int64_t f = app.player->frameCount() + 1;
    app.input.Down(f, 0, at);
    app.input.Up(f + 1, 0, at);
    app.player->Step();  // the finger lands
    renderer.CaptureNextFrame();
    state.ResumeTiming();
    app.player->Step();  // the finger lifts: the tap fills the area, and the frame is drawn
    state.PauseTiming();
    ++taps;
    auto pixels = engine::Graphics::ReadPixels(*renderer.ScreenTarget());
    int w = app.player->options().screenWidth;
    engine::Color32 c = pixels.at(static_cast<std::size_t>(static_cast<int>(at.y) * w + static_cast<int>(at.x)));
    engine::Color want = area->plan->fillColor;
    auto close = [](uint8_t a, float b) { return std::abs(int(a) - int(b * 255)) < 48; };
    if (area->filled() && close(c.r, want.r) && close(c.g, want.g) && close(c.b, want.b)) ++shownNextFrame;
    // Let the reveal run out so each tap starts from a quiet canvas.
    app.player->StepFrames(20);
    state.ResumeTiming();
  }
  state.counters["next_frame"] = taps ? static_cast<double>(shownNextFrame) / taps : 0;
}
BENCHMARK(BM_FillTapToShownFrame)->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
