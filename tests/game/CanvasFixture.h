/*
 * Builds, for each test, a player with the canvas scene inside it, and provides the steps a canvas
 * test is made of. The usual path is LoadPicture, then Open, then Zoom if wanted, then Screen,
 * after which At and ProbeRegion read pixels of the frame Screen captured. ScreenOf ties the
 * region image's pixels to the screen by going through the area renderer's transform, so it
 * follows the current zoom and pan. The services and some canvas flags are process-wide, so the
 * destructor puts them back before the next test starts.
 */
#pragma once
// A headless 1080 x 1920 screen with the colouring canvas on it: the area
// renderer, the outline and the numbers under one zoomable content rectangle,
// as the game page hosts them, over a white screen. Pictures are the build's
// own packages, unpacked with the build's key and parsed as the picture model
// does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Framework.h"
#include "core/ServiceProvider.h"
#include "core/Utils.h"
#include "data/GamePlayModel.h"
#include "data/package/ZipReader.h"
#include "data/records/PlanArea.h"
#include "data/resources/ResourceService.h"
#include "data/resources/TexturePrestoreService.h"
#include "game/canvas/CanvasShaders.h"
#include "game/canvas/GameViewAreaRenderer.h"
#include "game/canvas/GameViewNumberMesh.h"
#include "game/canvas/GameViewTextureManager.h"
#include "game/canvas/GameViewTiledOutlineRenderer.h"
#include "game/highlight/HighlightTextureService.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "tools/make-content/PackageWriter.h"
#include "ui/MaterialResourceLoader.h"

namespace game::test {

namespace fs = std::filesystem;

// Reads the bytes unchanged. A file that can't be opened gives an empty string rather than an
// error, so a wrong path shows up only where the content is used.
inline std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// One generated picture, unpacked, with its plans and areas as the game builds them.
struct Picture {
  std::string id;
  fs::path folder;
  core::ImageRenderSpecific specific;
  bool colored = false;
  data::LevelProgressExtendable progress;
  // Plans and areas point at each other with raw pointers. Both live on the heap behind
  // unique_ptr, so moving a Picture keeps those links valid.
  std::vector<std::unique_ptr<data::Plan>> plans;
  std::map<int32_t, std::unique_ptr<data::Area>> areas;
  // Stays empty when the package has no file named b.
  std::optional<std::vector<core::BBox>> boxes;

  // The map holds borrowed pointers, so the Picture must outlive whatever was initialised with it.
  ModelAreas modelAreas() const {
    ModelAreas out;
    for (const auto& [id, a] : areas) out[id] = a.get();
    return out;
  }
  std::string region() const { return (folder / (id + "_region")).string(); }
  std::string coloured() const { return (folder / (id + "_colored")).string(); }
  std::string outline() const { return (folder / (id + "_origin")).string(); }
};

class CanvasTest : public ::testing::Test {
 protected:
  static constexpr int kScreenW = 1080, kScreenH = 1920;
  static constexpr float kRenderer = 1000;  // the picture's side in canvas units

  CanvasTest() : player(Options()) {
    std::random_device rd;
    // The random suffix keeps test processes that run side by side out of each other's folders.
    root_ = fs::temp_directory_path() / ("brindlemere-canvas-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_);
    data::TexturePrestoreService::RegisterTextureResources();
    ui::RegisterMaterialLoader();
    RegisterCanvasShaders();
    core::Framework::SetServiceProvider(std::make_unique<core::ServiceProvider>());
    auto resources = std::make_unique<data::ResourceService>();
    // The raw pointer is taken before ownership moves to the provider; it stays usable until the
    // destructor clears the provider.
    resourceService = resources.get();
    core::Framework::serviceProvider()->RegisterService(std::move(resources)).Forget();
    auto highlightOwned = std::make_unique<HighlightTextureService>();
    highlight = highlightOwned.get();
    // Registered under the core type, since that is the type other code looks it up by.
    core::Framework::serviceProvider()->RegisterService<core::HighlightTextureService>(std::move(highlightOwned)).Forget();
    highlight->Init(2);

    // A test can then tell that nothing was drawn at a point by comparing it with white.
    engine::InterfaceRenderer::Current().clearColor = engine::Color::white();
    auto& canvasObject = player.scene().Create("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& content = canvasObject.CreateChild("Content");
    contentRect = &content.AddComponent<engine::RectTransform>();
    contentRect->sizeDelta = {kRenderer, kRenderer};
    areas = &Place(content.CreateChild("Areas")).AddComponent<GameViewAreaRenderer>();
    auto& outlineObject = Place(content.CreateChild("Outline"));
    outlineImage = &outlineObject.AddComponent<engine::RawImage>();
    outline = &outlineObject.AddComponent<GameViewTiledOutlineRenderer>();
    outline->image = outlineImage;
    numbers = &Place(content.CreateChild("Numbers")).AddComponent<GameViewNumberMesh>();
    player.Step();
  }
  ~CanvasTest() override {
    player.StepFrames(2);
    // These are static members, so a task or a raised flag left by one test would otherwise carry
    // over into the next.
    GameViewTiledOutlineRenderer::pendingTask.reset();
    GameViewTiledOutlineRenderer::tileRendering = false;
    GameViewTextureManager::loadingInProgress = false;
    core::Framework::SetServiceProvider(nullptr);
    // With an error code, a folder that can't be removed doesn't throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Static because it runs in the constructor's initialiser list, before the player exists.
  static engine::PlayerOptions Options() {
    engine::PlayerOptions o;
    o.screenWidth = kScreenW;
    o.screenHeight = kScreenH;
    return o;
  }

  // The renderer's local origin is the picture's bottom-left corner, the picture centred in the content.
  engine::SceneObject& Place(engine::SceneObject& object) {
    auto& rect = object.GetComponent<engine::RectTransform>() ? *object.GetComponent<engine::RectTransform>()
                                                               : object.AddComponent<engine::RectTransform>();
    // Anchoring to the content's centre with the pivot at the lower left, then shifting by half a
    // side, puts local (0, 0) at (-500, -500) from that centre. ScreenOf relies on this origin.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.pivot = {0, 0};
    rect.sizeDelta = {kRenderer, kRenderer};
    rect.SetAnchoredPosition({-kRenderer / 2, -kRenderer / 2});
    return object;
  }

  // Steps the player until the task is done, and returns false if the frames run out first.
  template <class T>
  bool Finish(const engine::Task<T>& task, int frames = 3000) {
    return player.StepUntil([&] { return task.IsDone(); }, frames, 1);
  }
  template <class T>
  std::string FailureOf(const engine::Task<T>& task) {
    // Result is called below only for the exception it rethrows; success and a timeout give fixed
    // texts, so a test can check every outcome with one string comparison.
    if (!Finish(task)) return "(still running)";
    try {
      task.Result();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no failure)";
  }

  Picture LoadPicture(const std::string& name) {
    const fs::path generated = BRINDLEMERE_EXTRA_CONTENT;
    auto index = nlohmann::json::parse(ReadAll(generated / "index.json"));
    for (const auto& entry : index) {
      if (entry.at("name") != name) continue;
      Picture p;
      p.id = entry.at("id").get<std::string>();
      p.folder = root_ / p.id;
      p.colored = entry.at("imageType") == "colored";
      p.specific = core::ImageRenderSpecific::BuildByStringType(entry.at("sizeType").get<std::string>());
      // The suffix becomes part of the password, so a line ending left by an editor would make it
      // wrong: "abc\r\n" must be used as "abc".
      std::string suffix = ReadAll(BRINDLEMERE_ZIP_KEY_FILE);
      while (!suffix.empty() && (suffix.back() == '\n' || suffix.back() == '\r')) suffix.pop_back();
      data::ZipReader::ExtractToFolder(ReadAll(generated / entry.at("package").get<std::string>()), p.folder.string(),
                                       tools::PackagePassword(p.id, suffix));
      auto detail = net::DetailJson::Read(ReadAll(p.folder / "detail.json"));
      data::GamePlayModel::ParseMetadata(*detail, p.progress);
      // Areas come first because the plan loop looks them up by index; at() throws if a plan names
      // an area that isn't there.
      for (const auto& info : *p.progress.areas) p.areas[info->index] = std::make_unique<data::Area>(info);
      for (const auto& planInfo : *p.progress.plans) {
        auto plan = std::make_unique<data::Plan>(planInfo);
        for (int32_t id : *planInfo->indices) {
          p.areas.at(id)->plan = plan.get();
          plan->areas[id] = p.areas.at(id).get();
        }
        // Moving the unique_ptr leaves the plan at the same address, so the areas' plan pointers
        // set above still hold.
        p.plans.push_back(std::move(plan));
      }
      if (fs::exists(p.folder / "b")) p.boxes = core::Utils::ParseBBoxes(ReadAll(p.folder / "b"));
      return p;
    }
    // A missing name fails the test without stopping it, and the caller gets an empty Picture.
    ADD_FAILURE() << "no generated picture " << name;
    return {};
  }

  // Loads the canvas textures and initialises the area renderer and the outline.
  void Open(Picture& p, bool withOutline = true) {
    // The textures load first because both renderers take theirs from the manager. The final true
    // also asks for the region's pixel array, which the area renderer needs; with false, GetData
    // gives an empty one.
    auto init = textures().Init(p.specific, std::nullopt, p.region(),
                              p.colored ? std::optional<std::string>(p.coloured()) : std::nullopt,
                              highlight->GetCurrentHighlightTexture(), true);
    // A failed ASSERT leaves only Open; the calling test carries on unless it checks for the
    // failure itself.
    ASSERT_EQ(FailureOf(init), "(no failure)");
    auto areaInit = areas->Init(p.modelAreas(), p.specific, {kRenderer, kRenderer}, textures().GetTexture("stencil"),
                                textures().GetTexture("filled"), textures().GetTexture("grid"), textures().GetData("stencil"),
                                p.boxes);
    ASSERT_EQ(FailureOf(areaInit), "(no failure)");
    // Set both ways, so a later Open in the same test can bring the outline back.
    outlineImage->sceneObject().SetActive(withOutline);
    if (withOutline) {
      auto outlineInit = outline->Init(p.outline(), textures().GetTexture("filled"), p.specific, {kRenderer, kRenderer});
      ASSERT_EQ(FailureOf(outlineInit), "(no failure)");
    }
    player.Step();
  }

  // Zooms the content about the screen centre and pans it.
  void Zoom(float scale, engine::Vector2 pan = {0, 0}) {
    contentRect->localScale = {scale, scale, 1};
    contentRect->SetAnchoredPosition(pan);
    player.Step();
  }

  // The screen, bottom row first.
  std::vector<engine::Color32> Screen() {
    auto target = engine::InterfaceRenderer::Current().DrawScreenNow();
    // The copy kept here is what At reads. Call Screen again after any change, or the probes see
    // the old frame.
    screen_ = engine::Graphics::ReadPixels(*target);
    // For looking at what a test saw: BRINDLEMERE_CANVAS_SHOTS=folder.
    if (const char* shots = std::getenv("BRINDLEMERE_CANVAS_SHOTS"))
      engine::Graphics::SavePng(*target, fs::path(shots) / (std::to_string(shotCount_++) + ".png"));
    return screen_;
  }
  // Rows count from the bottom: (540, 960) is index 960 * 1080 + 540 = 1037340. There is no bounds
  // check, so the point must lie on the screen and Screen must have run.
  engine::Color32 At(int x, int y) const { return screen_[static_cast<size_t>(y) * kScreenW + x]; }

  // Where a region pixel (column, row from the top) lands on the screen.
  engine::Vector2 ScreenOf(const Picture& p, float x, float row) const {
    // Scales the pixel to canvas units and turns the row upside down, as local y grows upwards. In
    // a 2048 x 2048 region, column 512 and row 512 give (250, 750), and row 0 gives y = 1000, the
    // top edge.
    const engine::Vector3 local{x / p.specific.stencilSize[0] * kRenderer,
                                kRenderer * (1 - row / p.specific.stencilSize[1]), 0};
    const engine::Vector3 world = areas->rectTransform().TransformPoint(local);
    return {world.x, world.y};
  }
  engine::Color32 ProbeRegion(const Picture& p, float x, float row) {
    const engine::Vector2 s = ScreenOf(p, x, row);
    return At(static_cast<int>(s.x), static_cast<int>(s.y));
  }
  static const data::AreaInfo& Info(const Picture& p, int32_t id) { return *p.areas.at(id)->info; }

  fs::path root() const { return root_; }

  // Declared before textures_, so it is destroyed after it and the textures are released while the
  // player still exists.
  engine::HeadlessPlayer player;
  data::ResourceService* resourceService = nullptr;
  HighlightTextureService* highlight = nullptr;
  engine::RectTransform* contentRect = nullptr;
  GameViewAreaRenderer* areas = nullptr;
  engine::RawImage* outlineImage = nullptr;
  GameViewTiledOutlineRenderer* outline = nullptr;
  GameViewNumberMesh* numbers = nullptr;
  GameViewTextureManager& textures() { return *textures_; }
  // A fresh manager for the next picture, as the game makes one per picture.
  void NewTextures() {
    // A manager that is ready ignores a second Init and a disposed one refuses it, so another
    // picture needs a new object. References taken earlier from textures() are invalid afterwards.
    textures_->Dispose();
    textures_ = std::make_unique<GameViewTextureManager>();
  }

 private:
  fs::path root_;
  std::vector<engine::Color32> screen_;
  int shotCount_ = 0;
  std::unique_ptr<GameViewTextureManager> textures_ = std::make_unique<GameViewTextureManager>();
};

// Sums the three channel differences, from 0 to 765, and ignores alpha: white against (250, 255,
// 245) gives 5 + 0 + 10 = 15.
inline int ColourDistance(engine::Color32 a, engine::Color32 b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
// Clamps before scaling so that out-of-range channels can't wrap: 1.2 becomes 255, and 0.5 gives
// 127.5, rounded to 128.
inline engine::Color32 Bytes(engine::Color c) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace game::test
