/*
 * Runs one picture from opening to finish. StartGame loads the record, builds areas and plans from
 * it, sets up the renderers, replays the stored fills and only then accepts taps. A tap goes
 * through the colour sampler to an area, which is filled, drawn and added to the operation record;
 * that record decides progress, saving and completion. A routine checks about once a second for
 * unsaved fills, and the last fill starts FinishFlow, which saves and bubbles the exit event.
 * StartGame, its helpers and FinishFlow test alive_ after an await, since the controller may be
 * gone by then.
 */
#include "game/controller/GameController.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/BenchmarkService.h"
#include "core/Booter.h"
#include "core/BusService.h"
#include "core/DataService.h"
#include "core/Exceptions.h"
#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "core/LocalFileService.h"
#include "core/Utils.h"
#include "data/GamePlayModel.h"
#include "data/GameProgressSaver.h"
#include "data/plugin/JavaUtil.h"
#include "game/buttons/GameViewButtonEvents.h"
#include "game/buttons/GameViewProgress.h"
#include "game/canvas/GameViewAreaRenderer.h"
#include "game/canvas/GameViewNumberMesh.h"
#include "game/canvas/GameViewTextureManager.h"
#include "game/canvas/GameViewTiledOutlineRenderer.h"
#include "game/effects/GamingParticleManager.h"
#include "game/highlight/HighlightTextureService.h"
#include "game/palette/GameViewPlanItemView.h"
#include "game/view/GameViewRendererEvents.h"
#include "game/view/GameViewScrollViewController.h"
#include "game/view/RendererSizeMetric.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/PopupService.h"

namespace game {

namespace {

// The sampler's search radius at scale 1, region pixels.
constexpr float kSampleRadius = 50;
// The loading view's values at the steps of the start.
constexpr int kProgressGenerated = 80;
constexpr int kAreasBuilt = 85;
constexpr int kRenderersReady = 90;
// Counted from kProgressGenerated: 80 + 15 = 95, the value of kOperationsRestored.
constexpr int kRedrawSpan = 15;
constexpr int kOperationsRestored = 95;
constexpr int kReady = 100;
// The thumbnail copy made of the coloured image when black lines are on, pixels.
constexpr int kThumbnailCopySize = 512;
// The finish flow's pauses (ms), the zoom it returns to, the fade of the HUD (s).
constexpr int kFinishFirstPause = 300;
constexpr int kFinishSecondPause = 800;
constexpr float kFinishZoom = 0.9f;
constexpr double kHudFade = 0.9;
// The urge-to-stay popup's kind in the notification queue.
constexpr int32_t kUrgeToStayNotification = 12;
// The app's page kinds are the shell's; "IS_IN_PICTURE" and "LongPressToSwitchColors" are its preferences.
constexpr const char* kIsInPicture = "IS_IN_PICTURE";
constexpr const char* kLongPressKey = "LongPressToSwitchColors";

engine::Task<> Wait(int milliseconds) { co_await engine::Delay(milliseconds); }

// Without a record the size is 1 by 1, so that NormalizedCentre can divide by it.
engine::Vector2 StencilSizeOf(const std::shared_ptr<data::LevelProgressExtendable>& record) {
  if (!record) return {1, 1};
  const auto& size = record->imageRenderSpecific.stencilSize;
  return {size[0], size[1]};
}

std::string Join(const std::vector<int32_t>& ids) {
  std::ostringstream out;
  for (std::size_t i = 0; i < ids.size(); ++i) out << (i ? "," : "") << ids[i];
  return out.str();
}

// A copy of `texture` in a temporary render texture of the given size, flipped as the saver draws.
std::shared_ptr<engine::RenderTexture> TextureCovertToRenderTexture(const std::shared_ptr<engine::Texture>& texture,
                                                                    int width, int height) {
  // Temporary, so whoever receives the copy has to Release it.
  auto copy = engine::RenderTexture::GetTemporary(width, height);
  engine::Material flip(engine::shaders::kFlipCopy);
  engine::Graphics::Blit(texture, *copy, &flip);
  return copy;
}

}  // namespace

// ---- OperationRecord ---------------------------------------------------------------

GameController::OperationRecord::OperationRecord(int availableOperationsInGame,
                                                 const std::vector<int32_t>& previousOperations)
    : availableOperations_(availableOperationsInGame), history_(previousOperations) {}

// The share of fillable areas that were filled, as 3 of 4 gives 0.75. With nothing to fill it
// stays 0, so RunSaveGame does not take such a picture for complete.
float GameController::OperationRecord::gameProgress() const {
  if (availableOperations_ <= 0) return 0;
  return static_cast<float>(history_.size()) / static_cast<float>(availableOperations_);
}

// ---- ColorSampler ------------------------------------------------------------------

GameController::ColorSampler::ColorSampler(PixelReader reader, std::function<engine::Vector2()> size)
    : reader_(std::move(reader)), size_(std::move(size)) {}

// Both functions hold the renderer by reference, so it must outlive the sampler.
GameController::ColorSampler::ColorSampler(GameViewAreaRenderer& renderer)
    : ColorSampler([&renderer](int x, int y) { return renderer.GetStencilColor(x, y); },
                   [&renderer] { return renderer.stencilSize(); }) {}

// Turns a pixel of the region image into an area and refuses what cannot be filled. The id is blue
// plus 256 times green: blue 5 and green 2 give 517. Pixels outside the image, fully transparent
// ones, unknown ids and filled areas give none; with isCurrentPlan set, so do areas of other
// plans.
data::Area* GameController::ColorSampler::DoCompare(int x, int y, bool isCurrentPlan) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
  engine::Color32 c = reader_(x, y);
  if (c.a == 0) return nullptr;
  auto it = areas_->find(static_cast<int32_t>(c.b) + 256 * static_cast<int32_t>(c.g));
  if (it == areas_->end()) return nullptr;
  data::Area* area = it->second;
  // An area outside every plan can never be filled.
  if (area->filled() || !area->plan) return nullptr;
  if (isCurrentPlan && area->plan != currentPlan_) return nullptr;
  return area;
}

// Tests the pixels of one row from start towards end and returns the first hit. The end itself is
// left out: from 10 to 7 it reads 10, 9 and 8. When start and end are equal, that one pixel is
// still read.
data::Area* GameController::ColorSampler::HorizontalLoop(int start, int end, int y, bool isCurrentPlan) {
  if (start == end) return DoCompare(start, y, isCurrentPlan);
  int step = end > start ? 1 : -1;
  for (int x = start; x != end; x += step)
    if (data::Area* hit = DoCompare(x, y, isCurrentPlan)) return hit;
  return nullptr;
}

// The same along a column, with the same rule for the end.
data::Area* GameController::ColorSampler::VerticalLoop(int start, int end, int x, bool isCurrentPlan) {
  if (start == end) return DoCompare(x, start, isCurrentPlan);
  int step = end > start ? 1 : -1;
  for (int y = start; y != end; y += step)
    if (data::Area* hit = DoCompare(x, y, isCurrentPlan)) return hit;
  return nullptr;
}

// Searches in square rings around the touched pixel and returns the first area that DoCompare
// accepts, so a tap just beside a small area still finds it. Each ring is walked as eight half
// sides, from the middle of a side outwards, which favours the nearer pixels.
data::Area* GameController::ColorSampler::SampleAtPositionWithZoomScale(engine::Vector2 p, float zoomScale,
                                                                       const std::map<int32_t, data::Area*>& areas,
                                                                       data::Plan* currentPlan, bool isCurrentPlan) {
  areas_ = &areas;
  currentPlan_ = currentPlan;
  // The radius shrinks as the picture is enlarged, so the reach on the screen stays about the
  // same: 50 pixels at scale 1, 17 at scale 3. The scale must be above zero.
  const int radius = static_cast<int>(std::ceil(kSampleRadius / zoomScale));
  engine::Vector2 size = size_();
  width_ = static_cast<int>(size.x);
  height_ = static_cast<int>(size.y);
  // p runs from 0 to 1 across the image: 0.5 of a width of 1024 gives pixel 512.
  const int cx = static_cast<int>(p.x * static_cast<float>(width_));
  const int cy = static_cast<int>(p.y * static_cast<float>(height_));
  // Ring 0 is the touched pixel alone, so an exact hit wins over any neighbour.
  for (int i = 0; i <= radius; ++i) {
    // A ring that reaches past the image is cut to its edge: at cx = 3 and i = 10, x0 is 0 rather
    // than -7.
    int x0 = std::max(cx - i, 0), x1 = std::min(cx + i, width_ - 1);
    int y0 = std::max(cy - i, 0), y1 = std::min(cy + i, height_ - 1);
    if (data::Area* a = HorizontalLoop(cx, x0, y0, isCurrentPlan)) return a;
    if (data::Area* a = HorizontalLoop(cx, x1, y0, isCurrentPlan)) return a;
    if (data::Area* a = HorizontalLoop(cx, x0, y1, isCurrentPlan)) return a;
    if (data::Area* a = HorizontalLoop(cx, x1, y1, isCurrentPlan)) return a;
    if (data::Area* a = VerticalLoop(cy, y0, x0, isCurrentPlan)) return a;
    if (data::Area* a = VerticalLoop(cy, y1, x0, isCurrentPlan)) return a;
    if (data::Area* a = VerticalLoop(cy, y0, x1, isCurrentPlan)) return a;
    if (data::Area* a = VerticalLoop(cy, y1, x1, isCurrentPlan)) return a;
  }
  return nullptr;
}

// ---- Life --------------------------------------------------------------------------

GameController::GameController() {
  ui::NodeHandlers::Declare<GameController>([](auto& t) {
    t.Add("GameViewRendererClick", &GameController::OnGameViewRendererClick)
        .Add("GameViewRendererLongPress", &GameController::OnGameViewRendererLongPress)
        .Add("GameViewRendererZoomChanged", &GameController::OnGameViewRendererZoomChanged)
        .Add("GameViewRendererTranslationEnd", &GameController::OnGameViewRendererTranslationEnd)
        .Add("GameViewPlanItemFocused", &GameController::OnGameViewPlanItemFocused)
        .Add("GameViewBackButtonClickEvent", &GameController::OnGameViewBackButtonClickEvent)
        .Add("GameViewTryBackButtonClickEvent", &GameController::OnGameViewTryBackButtonClickEvent)
        .Add("GameViewResetButtonClickEvent", &GameController::OnGameViewResetButtonClickEvent);
  });
}

GameController::~GameController() {
  *alive_ = false;
  // The renderers and the palette sit below the page's root and so outlive this component by a
  // moment; they let go of the areas and plans before those go with it.
  // Nothing here lays anything out: the page's own rectangle may already be gone.
  if (numberMesh) numberMesh->Reset();
  if (planItemView) planItemView->ForgetPlans();
}

void GameController::Awake() { Register().Forget(); }

// Joins the bus once the framework and the bus service are up. The life token is tested after each
// wait because the page may have been destroyed meanwhile, and the controller must not be touched
// then.
engine::Task<> GameController::Register() {
  auto life = sceneObject().lifeToken();
  co_await core::Boot::frameworkReady();
  if (life->destroyed) co_return;
  if (auto* provider = core::Framework::serviceProvider()) co_await provider->ServiceReady<core::BusService>();
  if (life->destroyed) co_return;
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->AddListener(*this);
}

// Without a bus the message is dropped, so callers need no check of their own.
void GameController::Send(core::BusMessage&& message) {
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->SendMessage(message);
}

// HasModel is asked first, and the cast gives none when another kind of model is registered;
// callers have to handle null.
data::GamePlayModel* GameController::model() const {
  auto* dataService = core::Framework::GetService<core::DataService>();
  if (!dataService || !dataService->HasModel<core::GamePlayModel>()) return nullptr;
  return dynamic_cast<data::GamePlayModel*>(dataService->GetModel<core::GamePlayModel>());
}

std::string GameController::cacheRoot() const {
  auto* files = core::Framework::GetService<core::LocalFileService>();
  return files ? files->cacheRoot() : std::string();
}

engine::Vector2 GameController::adaptedSize() const {
  return rendererSizeMetric ? rendererSizeMetric->adaptedSize() : engine::Vector2{1, 1};
}

int GameController::CurrentPlanIndex() const {
  return currentPlan_ && currentPlan_->info ? currentPlan_->info->index : -1;
}

// Centres are stored in region pixels, while positions run from 0 to 1 with y turned over: centerY
// 256 of 1024 becomes 0.75.
engine::Vector2 GameController::NormalizedCentre(const data::Area& area) const {
  engine::Vector2 stencil = StencilSizeOf(progressData_);
  return {area.info->centerX / stencil.x, 1 - area.info->centerY / stencil.y};
}

// ---- StartGame ---------------------------------------------------------------------

engine::Task<> GameController::StartGame(std::shared_ptr<data::LevelInfoExtendable> level, shell::ViewType localtion,
                                         std::string category) {
  // The local copy of the flag stays readable after an await even when the controller itself is
  // gone.
  auto alive = alive_;
  location_ = localtion;
  category_ = std::move(category);
  inGame_ = true;
  level_ = level;
  savesCompleted_ = 0;
  if (scrollViewController) scrollViewController->ResetState();
  if (hudGroup) hudGroup->alpha = 1;
  if (buttonLayer) buttonLayer->SetActive(false);
  colorClickCount_ = 0;

  if (auto* booter = core::Booter::Instance()) {
    ++booter->user_ClickLevel_count;
    core::ClickPicture click;
    click.clickCount = booter->user_ClickLevel_count;
    click.pictureId = level->id;
    click.location = location_;
    Send(std::move(click));
  }

  // These point into plans_, which is replaced further down, so they are cleared first.
  currentPlan_ = previousPlan_ = nullptr;
  // Made once and kept for later pictures, as it asks the renderer for the image size at each
  // sample.
  if (!colorSampler_ && gameViewAreaRenderer) colorSampler_ = std::make_unique<ColorSampler>(*gameViewAreaRenderer);

  core::BenchmarkService::StartTiming("Generate Progress Data");
  auto* picture = model();
  if (!picture) throw core::UninitializedException();
  progressData_ = co_await picture->PrepareLevelForPlay(level);
  if (!*alive) co_return;
  core::BenchmarkService::EndTiming("Generate Progress Data");
  const core::ImageRenderSpecific specific = progressData_->imageRenderSpecific;

  if (rendererSizeMetric) rendererSizeMetric->SetRenderSpecific(specific);
  core::LoadingProgress loading;
  loading.percent = kProgressGenerated;
  Send(std::move(loading));

  const engine::Vector2 size = adaptedSize();
  if (imageRenderer) imageRenderer->sizeDelta = size;
  if (scrollViewController)
    scrollViewController->Init(specific.minZoomScale, specific.maxZoomScale,
                               rendererSizeMetric ? rendererSizeMetric->adaptedCenterOffset() : engine::Vector2{});

  // Areas and plans, built on a worker while this start waits.
  core::BenchmarkService::StartTiming("Generate Areas And Plans");
  // What the worker hands back in one piece. The controller's own containers are not touched until
  // the await is over, so the main thread never sees them half built.
  struct Built {
    std::vector<std::unique_ptr<data::Plan>> plans;
    std::map<int32_t, std::unique_ptr<data::Area>> areas;
  };
  auto record = progressData_;
  // The worker task is named before it is awaited: GCC 12 can destroy a temporary of a co_await expression twice,
  // which here released the progress record under the controller.
  auto building = engine::RunOnWorker([record] {
    auto result = std::make_shared<Built>();
    if (record->areas)
      for (const auto& info : *record->areas) {
        if (!info) throw core::CorruptedLevelDataException();
        // Held by pointer, so that moving the map later leaves the addresses in plan->areas valid.
        result->areas[info->index] = std::make_unique<data::Area>(info);
      }
    if (record->plans)
      for (const auto& info : *record->plans) {
        if (!info) throw core::CorruptedLevelDataException();
        auto plan = std::make_unique<data::Plan>(info);
        if (info->indices)
          for (int32_t id : *info->indices) {
            // at() throws when a plan names an area that the record does not have, and that ends
            // the build.
            data::Area& area = *result->areas.at(id);
            area.plan = plan.get();
            // A repeated id would make the plan's list longer than its set of areas, and tapping
            // could never bring fillCount up to the list's length.
            if (!plan->areas.emplace(id, &area).second)
              throw std::invalid_argument("Area " + std::to_string(id) + " is listed twice by plan " +
                                          std::to_string(info->index));
          }
        result->plans.push_back(std::move(plan));
      }
    return result;
  });
  auto built = co_await building;
  if (!*alive) co_return;
  plans_ = std::move(built->plans);
  areas_ = std::move(built->areas);
  // A view of areas_ with plain pointers for the sampler, the number mesh and the area renderer;
  // it has to be rebuilt whenever areas_ changes.
  areaIndex_.clear();
  for (auto& [id, area] : areas_) areaIndex_[id] = area.get();
  areaCount_ = 0;
  for (auto& plan : plans_) areaCount_ += plan->info->indices ? static_cast<int>(plan->info->indices->size()) : 0;
  if (auto* booter = core::Booter::Instance()) booter->currentLevelPieces = areaCount_;
  core::GameViewPrepareFinish prepared;
  prepared.milliseconds = core::BenchmarkService::EndTiming("Generate Areas And Plans");
  prepared.pictureId = level->id;
  Send(std::move(prepared));
  loading.percent = kAreasBuilt;
  Send(std::move(loading));

  std::vector<engine::Task<>> setup;
  setup.push_back(InitImageRenderer());
  if (numberMesh) setup.push_back(numberMesh->GenerateNumbers(areaIndex_, StencilSizeOf(progressData_), size));
  co_await engine::WhenAll(std::move(setup));
  if (!*alive) co_return;

  loading.percent = kRenderersReady;
  Send(std::move(loading));
  core::BenchmarkService::StartTiming("Load operation");

  // Only areas that belong to a plan can ever be filled, so only they count towards completion.
  int linked = 0;
  for (auto& [id, area] : areas_) linked += area->plan ? 1 : 0;
  const std::vector<int32_t> stored = progressData_->previousOperation ? *progressData_->previousOperation
                                                                       : std::vector<int32_t>{};
  operationRecord_ = std::make_unique<OperationRecord>(linked, stored);
  // Replays the stored fills into the areas and plans only; RedrawFilledAreas draws them
  // afterwards. The plans' counts are raised here too, since the palette below leaves out plans
  // whose count has reached their number of areas.
  for (int32_t id : stored) {
    data::Area& area = *areas_.at(id);
    area.filled(true);
    if (area.plan) area.plan->fillCount(area.plan->fillCount() + 1);
  }
  ApplyProgressValue();
  co_await RedrawFilledAreas();
  if (!*alive) co_return;

  loading.percent = kOperationsRestored;
  Send(std::move(loading));
  core::GameOperationReloadFinish reloaded;
  reloaded.milliseconds = core::BenchmarkService::EndTiming("Load operation");
  reloaded.pictureId = level->id;
  reloaded.superscriptType = level->superscriptType;
  Send(std::move(reloaded));

  if (planItemView) {
    std::vector<data::Plan*> open;
    for (auto& plan : plans_)
      if (plan->fillCount() != static_cast<int32_t>(plan->info->indices ? plan->info->indices->size() : 0))
        open.push_back(plan.get());
    planItemView->plans(open);
  }
  if (scrollViewController) UpdateNumberMeshAlpha(scrollViewController->GetNormalizedScale());
  loading.percent = kReady;
  Send(std::move(loading));

  // The first save is over before the save routine starts, so the two do not overlap.
  co_await SaveGame(true);
  if (!*alive) co_return;
  saveRoutine_ = StartRoutine(SaveGameCoroutine(), "SaveGameCoroutine");
  playTimeRoutine_ = StartRoutine(PlayTimeRecorder(), "PlayTimeRecorder");
  if (gamingParticleManager) gamingParticleManager->rendererSize = size;
  Send(core::GameStarted());
  // Until this is set, TryFillArea and TrySwitchPlan ignore every touch.
  started_ = true;
  if (oneStepCompleteButton) oneStepCompleteButton->SetActive(engine::Logger::Get().IsDebugEnabled());
  // Starts the count of long-press switches, which is reported when the picture is left.
  longPressMessage_.pictureId = level->id;
  longPressMessage_.count = 0;
}

// Sets the drawing parts up in the order they depend on each other: textures, then the area
// renderer that uses them, then the outline, and last the saver, which needs the mesh and the
// outline texture. A standard exception is logged and leaves as a FailedToInitException.
engine::Task<> GameController::InitImageRenderer() {
  auto alive = alive_;
  try {
    core::BenchmarkService::StartTiming("Init Image Renderer");
    const core::ImageRenderSpecific specific = progressData_->imageRenderSpecific;
    const engine::Vector2 size = adaptedSize();
    if (gameViewAreaRenderer) engine::RectTransformOf(gameViewAreaRenderer->sceneObject()).sizeDelta = size;
    textureManager_ = std::make_unique<GameViewTextureManager>();
    std::shared_ptr<engine::Texture> grid;
    if (auto* highlight = core::Framework::GetService<core::HighlightTextureService>())
      if (auto* real = dynamic_cast<HighlightTextureService*>(highlight)) grid = real->GetCurrentHighlightTexture();
    std::optional<std::string> coloured;
    if (level_->imageType && *level_->imageType == "colored") coloured = progressData_->textureImage;
    // No outline file is passed, as the outline renderer makes its own texture from the PDF below.
    // The last argument asks for the pixel array, which the area renderer receives through
    // GetData.
    co_await textureManager_->Init(specific, std::nullopt, progressData_->stencilImage, coloured, grid, true);
    if (!*alive) co_return;
    core::BenchmarkService::StartTiming("LoadBBoxesFromFile");
    auto boxes = co_await core::Utils::LoadBBoxesFromFile(progressData_->bboxFile);
    core::BenchmarkService::EndTiming("LoadBBoxesFromFile");
    if (!*alive) co_return;
    if (gameViewAreaRenderer)
      co_await gameViewAreaRenderer->Init(areaIndex_, specific, size, textureManager_->GetTexture("stencil"),
                                          textureManager_->GetTexture("filled"), textureManager_->GetTexture("grid"),
                                          textureManager_->GetData("stencil"), boxes);
    if (!*alive) co_return;
    if (gameViewOutlineRenderer)
      co_await gameViewOutlineRenderer->Init(progressData_->pdfImage, textureManager_->GetTexture("filled"), specific,
                                             size);
    if (!*alive) co_return;
    if (gameProgressSaver && gameViewAreaRenderer)
      gameProgressSaver->Init(specific, size, textureManager_->GetTexture("stencil"),
                              textureManager_->GetTexture("filled"),
                              gameViewOutlineRenderer ? gameViewOutlineRenderer->outlineTexture() : nullptr,
                              gameViewAreaRenderer->mesh());
    core::GameTextureLoadFinish loaded;
    loaded.milliseconds = core::BenchmarkService::EndTiming("Init Image Renderer");
    loaded.pictureId = level_->id;
    Send(std::move(loaded));
  } catch (const core::FailedToInitException& e) {
    engine::LogError(e.what());
    engine::LogError(engine::StackTraceOf(e));
    throw;
  } catch (const std::exception& e) {
    engine::LogError(e.what());
    engine::LogError(engine::StackTraceOf(e));
    // The new exception is given this name alone, so the cause is found in the two log entries
    // above.
    throw core::FailedToInitException("gameViewAreaRenderer");
  }
}

// Draws the stored fills in the order they were made. It waits for the end of the frame once and
// then draws all of them without another wait.
engine::Task<> GameController::RedrawFilledAreas() {
  const std::vector<int32_t> stored = operationRecord_->currentHistory();
  if (stored.empty()) co_return;
  auto alive = alive_;
  co_await engine::EndOfFrame();
  if (!*alive) co_return;
  const std::size_t n = stored.size();
  core::LoadingProgress loading;
  for (std::size_t k = 0; k < n; ++k) {
    if (gameViewAreaRenderer) gameViewAreaRenderer->FillArea(*areas_.at(stored[k]), false, {0, 0});
    // With 4 stored areas the integer division gives 83, 87, 91 and 95.
    loading.percent = kProgressGenerated + static_cast<int32_t>(kRedrawSpan * (k + 1) / n);
    Send(std::move(loading));
  }
}

// ---- EndGame and Dispose -------------------------------------------------------------

void GameController::StopRoutines() {
  // FinishFlow and EndGame both come here; emptying the handles makes the second call do nothing.
  if (saveRoutine_) StopRoutine(saveRoutine_);
  if (playTimeRoutine_) StopRoutine(playTimeRoutine_);
  saveRoutine_ = playTimeRoutine_ = {};
}

// Ends play but frees nothing; that is left to Dispose. A record at 100 percent is not saved
// again, as RunSaveGame sets that figure when it saves the finished picture.
engine::Task<bool> GameController::EndGame() {
  Send(core::ResetWatchButton());
  StopRoutines();
  if (progressData_ && progressData_->percentage != 100) co_await SaveGame(true);
  started_ = false;
  inGame_ = false;
  co_return true;
}

// Frees what belongs to the picture. The mesh, the palette and the area renderer are reset before
// plans_ and areas_ are cleared, because they were given plain pointers into them.
void GameController::Dispose() {
  if (textureManager_) textureManager_->Dispose();
  textureManager_.reset();
  if (gameViewOutlineRenderer) gameViewOutlineRenderer->Dispose();
  operationRecord_.reset();
  if (numberMesh) numberMesh->Reset();
  if (planItemView) planItemView->Reset();
  if (gameViewAreaRenderer) gameViewAreaRenderer->Clear();
  data::JavaUtil::Clear();
  currentPlan_ = previousPlan_ = nullptr;
  areaIndex_.clear();
  plans_.clear();
  areas_.clear();
}

// ---- Bus --------------------------------------------------------------------------------

std::vector<core::HandlerTuple> GameController::GetInterested() {
  using core::BusMessageTypes;
  return {
      {BusMessageTypes::CloseWatchButton, [](core::BusMessage&) {}},
      {BusMessageTypes::CancelExitGame,
       [this](core::BusMessage&) {
         core::UrgeToStayClick click;
         click.action = "cancel";
         click.pictureId = level_ ? level_->id : "";
         click.percentage = progressData_ ? progressData_->percentage : 0;
         Send(std::move(click));
       }},
      {BusMessageTypes::ConfirmExitGame,
       [this](core::BusMessage&) {
         if (nodeComponent) BubbleExitGame(nodeComponent->node(), nullptr);
         core::UrgeToStayClick click;
         click.action = "exit";
         click.pictureId = level_ ? level_->id : "";
         click.percentage = progressData_ ? progressData_->percentage : 0;
         Send(std::move(click));
         Send(core::LongPressToSwitchColors(longPressMessage_));
       }},
  };
}

void GameController::BubbleExitGame(
    ui::Node& from, std::shared_ptr<ResultTexture> result) {
  // One event object is reused for every exit, so the captor of the last one has to be wiped.
  exitGame_.captor = nullptr;
  exitGame_.sender = &from;
  exitGame_.progress = progressData_;
  exitGame_.resultTexture = std::move(result);
  exitGame_.currentPlan = CurrentPlanIndex();
  from.BubbleEvent(exitGame_);
}

// ---- Node events ------------------------------------------------------------------------

void GameController::OnGameViewRendererClick(ui::NodeEvent& e, ui::Node& dispatcher) {
  e.captor = &dispatcher;
  TryFillArea(static_cast<GameViewRendererClick&>(e).position);
}

void GameController::OnGameViewRendererLongPress(ui::NodeEvent& e, ui::Node& dispatcher) {
  e.captor = &dispatcher;
  TrySwitchPlan(static_cast<GameViewRendererLongPress&>(e).position);
}

void GameController::OnGameViewRendererZoomChanged(ui::NodeEvent& e, ui::Node&) {
  auto& zoom = static_cast<GameViewRendererZoomChanged&>(e);
  UpdateNumberMeshAlpha(zoom.normalizedScale);
  // Reports once per zoom-in: the flag is set at the first growth and cleared when the scale
  // shrinks. Going 1, 1.5, 2, 1.8, 2.2 reports 1.5 and 2.2, provided a plan is selected.
  if (inGame_ && !zoomLogged_ && currentPlan_ && progressData_ && zoomScale_ < zoom.scale) {
    zoomLogged_ = true;
    core::GameViewRendererZoomChange report;
    report.pictureId = level_ ? level_->id : "";
    report.page = core::Utils::GetLocationString(static_cast<int>(location_));
    report.name = level_ ? level_->categories.value_or("") : "";
    report.large = std::to_string(zoom.scale);
    report.rate = std::to_string(progressData_->percentage);
    report.number = std::to_string(CurrentPlanIndex());
    report.report = true;
    Send(std::move(report));
  }
  if (zoomScale_ > zoom.scale) zoomLogged_ = false;
  // Stored last, since both comparisons above need the former scale.
  zoomScale_ = zoom.scale;
}

void GameController::OnGameViewRendererTranslationEnd(ui::NodeEvent& e, ui::Node&) {
  if (gameViewOutlineRenderer)
    gameViewOutlineRenderer->ReloadOutlineTexture(zoomScale_, static_cast<GameViewRendererTranslationEnd&>(e).position);
}

void GameController::OnGameViewPlanItemFocused(ui::NodeEvent& e, ui::Node&) {
  engine::Log("Plan Item Focused !!!!");
  int index = static_cast<GameViewPlanItemFocused&>(e).index;
  previousPlan_ = currentPlan_;
  // The palette counts plans from 1: index 3 selects plans_[2], and 0 or a number past the end
  // selects none.
  currentPlan_ = index >= 1 && index <= static_cast<int>(plans_.size()) ? plans_[static_cast<std::size_t>(index - 1)].get()
                                                                       : nullptr;
  core::SwitchToPlan switched;
  switched.pictureId = level_ ? level_->id : "";
  switched.planIndex = CurrentPlanIndex();
  switched.location = core::Utils::GetLocationString(static_cast<int>(location_));
  switched.categories = level_ ? level_->categories.value_or("") : "";
  switched.category = category_;
  Send(std::move(switched));
  if (!gameViewAreaRenderer) return;
  // The former plan's areas keep the highlight only where they are filled, then all areas of the
  // new plan get it. This order matters when the same plan is focused twice, as its areas must end
  // up highlighted.
  if (previousPlan_)
    for (auto& [id, area] : previousPlan_->areas) gameViewAreaRenderer->HighlightArea(*area, area->filled());
  if (currentPlan_)
    for (auto& [id, area] : currentPlan_->areas) gameViewAreaRenderer->HighlightArea(*area, true);
}

void GameController::OnGameViewBackButtonClickEvent(ui::NodeEvent&, ui::Node& dispatcher) {
  BubbleExitGame(dispatcher, nullptr);
}

void GameController::OnGameViewTryBackButtonClickEvent(ui::NodeEvent&, ui::Node&) {
  auto* config = core::Framework::globalConfig();
  core::Remote_RetainShow rule = config ? config->retainShow : core::Remote_RetainShow{};
  int percentage = progressData_ ? progressData_->percentage : 0;
  // The player is asked to stay only when the rule is open and the progress has reached its rate:
  // with a rate of 50, 49 percent leaves at once and 50 brings up the popup.
  if (rule.open != 1 || percentage < rule.rate) {
    engine::Prefs::Get().SetInt(kIsInPicture, 0);
    if (nodeComponent) BubbleExitGame(nodeComponent->node(), nullptr);
    Send(core::LongPressToSwitchColors(longPressMessage_));
    return;
  }
  // The popup is queued first and then called up; the answer comes back over the bus to the
  // handlers in GetInterested.
  core::PushNotification push;
  push.notificationType = static_cast<engage::NotificationType>(kUrgeToStayNotification);
  push.text = std::to_string(percentage);
  Send(std::move(push));
  Send(core::ShowNotificationPopup());
  core::UrgeToStayShow show;
  show.pictureId = level_ ? level_->id : "";
  show.categories = level_ ? level_->categories.value_or("") : "";
  show.category = category_;
  show.percentage = percentage;
  show.unlockKind = level_ && level_->unlockType == data::LevelInfoUnlockEnum::Video ? "1" : "2";
  show.location = core::Utils::GetLocationString(static_cast<int>(location_));
  show.playTime = progressData_ ? progressData_->playTime : 0;
  Send(std::move(show));
}

void GameController::OnGameViewResetButtonClickEvent(ui::NodeEvent&, ui::Node&) {
  if (scrollViewController) scrollViewController->Reset(false, 1);
}

// ---- Filling --------------------------------------------------------------------------

void GameController::ApplyProgressValue() {
  // Cut to whole percent, so 199 of 200 areas show 99 and 100 appears only when all are filled.
  if (progress && operationRecord_) progress->value(static_cast<int>(operationRecord_->gameProgress() * 100));
}

void GameController::playAreaFinishParticle(engine::Vector2 p, engine::Color color) {
  if (!colorSplatterEffect_Switch || core::Framework::runningOnLowEndHardware() || !gamingParticleManager) return;
  gamingParticleManager->PlayGameParticle(GameParticleType::AreaFinish, p, color);
}

void GameController::playPlanFinishParticle(engine::Vector2 p, engine::Color color) {
  if (!colorSplatterEffect_Switch || core::Framework::runningOnLowEndHardware() || !gamingParticleManager) return;
  // The last area of the picture also finishes its plan; the finish flow takes over then and this
  // effect is left out.
  if (operationRecord_ && operationRecord_->gameComplete()) return;
  gamingParticleManager->PlayGameParticle(GameParticleType::PlanFinish, p, color);
}

// A tap fills an area of the selected plan only, and at most one. The area's flag, the plan's
// count and the operation record are changed together, because completion and saving are judged
// from them.
void GameController::TryFillArea(engine::Vector2 p) {
  if (!started_ || !colorSampler_ || !operationRecord_ || !currentPlan_) return;
  data::Area* area = colorSampler_->SampleAtPositionWithZoomScale(p, zoomScale_, areaIndex_, currentPlan_, true);
  if (!area || area->plan != currentPlan_) return;
  data::Plan& plan = *area->plan;
  area->filled(true);
  plan.fillCount(plan.fillCount() + 1);
  // Turns the 0 to 1 position into renderer units: (0.5, 0.25) on 800 by 800 is (400, 200).
  if (gameViewAreaRenderer) gameViewAreaRenderer->FillArea(*area, true, engine::Vector2::Scale(p, adaptedSize()));
  if (auto* booter = core::Booter::Instance()) ++booter->user_PieceSum_Count;
  // Must come before the progress, the particles and ShowGameFinish, which all read the record.
  operationRecord_->AddOperation(area->info->index);
  ApplyProgressValue();
  const int32_t areasOfPlan = plan.info->indices ? static_cast<int32_t>(plan.info->indices->size()) : 0;
  if (plan.fillCount() == areasOfPlan) {
    if (planItemView) planItemView->RemoveSelectedItem(autoSwitch_Switch).Forget();
    playPlanFinishParticle(p, plan.fillColor);
    Send(core::LightVibrate());
  } else {
    playAreaFinishParticle(p, plan.fillColor);
  }
  ShowGameFinish();
  ++colorClickCount_;
  core::ClickColor click;
  click.clickCount = colorClickCount_;
  click.pictureId = level_ ? level_->id : "";
  Send(std::move(click));
}

// A long press selects the plan of the area under the finger. Passing false lets the sampler
// accept unfilled areas of every plan; an area of the plan already selected changes nothing. The
// sampler returns only areas with a plan, so area->plan can be followed.
void GameController::TrySwitchPlan(engine::Vector2 p) {
  if (!longPressToSwitchColors_Switch || !started_ || !colorSampler_) return;
  data::Area* area = colorSampler_->SampleAtPositionWithZoomScale(p, zoomScale_, areaIndex_, currentPlan_, false);
  if (!area || area->plan == currentPlan_) return;
  if (planItemView) planItemView->SwitchPlan(area->plan->info->index);
  ++longPressMessage_.count;
  engine::Prefs::Get().SetInt(kLongPressKey, 1);
}

// Fades the numbers in with the zoom, quickly at first and never below 0.15. An s of 0 gives 0.15,
// 0.25 gives 0.4375 * 1.4 + 0.15 = 0.7625, and from about 0.37 up to 1 the cap of 0.85 holds the
// result at 1.
float GameController::NumberAlphaFor(float s) {
  float t = 1 - (1 - s) * (1 - s);
  float u = t >= 0 ? 1.4f * std::min(t, 1.0f) : 0.0f;
  return std::min(u, 0.85f) + 0.15f;
}

void GameController::UpdateNumberMeshAlpha(float normalizedScale) {
  if (numberMesh) numberMesh->UpdateNumberAlpha(NumberAlphaFor(normalizedScale));
}

// Fills every area still open that a plan lists, each from its own centre, and then takes the same
// way to the finish as a tap.
void GameController::ClickToFinish() {
  if (!operationRecord_) return;
  for (auto& plan : plans_) {
    if (!plan->info->indices) continue;
    for (int32_t id : *plan->info->indices) {
      data::Area& area = *areas_.at(id);
      // Areas filled by hand are already in the record; adding them again would push the history
      // past the number of areas.
      if (area.filled()) continue;
      area.filled(true);
      operationRecord_->AddOperation(id);
      if (gameViewAreaRenderer) gameViewAreaRenderer->FillArea(area, true, engine::Vector2::Scale(NormalizedCentre(area), adaptedSize()));
    }
    plan->fillCount(static_cast<int32_t>(plan->info->indices->size()));
  }
  ApplyProgressValue();
  ShowGameFinish();
}

// ---- Saving ---------------------------------------------------------------------------

engine::Task<> GameController::SaveGame(bool updateGallery) {
  // Every exception ends here in the log, so callers may forget the task, and a failed save does
  // not stop StartGame or FinishFlow.
  try {
    co_await RunSaveGame(updateGallery);
  } catch (const std::exception& e) {
    engine::LogError(e.what());
    engine::LogError(engine::StackTraceOf(e));
    engine::LogError("Save game failed !");
  } catch (...) {
    engine::LogError("Save game failed !");
  }
}

// Writes the thumbnail first and the record afterwards. With black lines on, a finished picture
// that has a coloured image uses a copy of that image as its thumbnail; otherwise the saver
// supplies one.
engine::Task<> GameController::RunSaveGame(bool updateGallery) {
  if (!progressData_ || !operationRecord_) co_return;
  auto alive = alive_;
  auto record = progressData_;
  auto* picture = model();
  if (!picture) throw core::UninitializedException();
  const bool complete = operationRecord_->gameProgress() == 1.0f;
  auto* config = core::Framework::globalConfig();
  const bool blackLines = config && config->black_line_open() == 1;

  if (gameViewAreaRenderer) gameViewAreaRenderer->DisableAnimation();
  std::shared_ptr<engine::RenderTexture> source;
  bool temporary = false;
  try {
    if (blackLines && complete && textureManager_ && textureManager_->GetTexture("filled")) {
      source = TextureCovertToRenderTexture(textureManager_->GetTexture("filled"), kThumbnailCopySize,
                                            kThumbnailCopySize);
      temporary = true;
    } else if (gameProgressSaver) {
      source = gameProgressSaver->thumbnailTexture();
    }
  } catch (...) {
    if (gameViewAreaRenderer) gameViewAreaRenderer->EnableAnimation();
    throw;
  }
  if (gameViewAreaRenderer) gameViewAreaRenderer->EnableAnimation();

  if (source) {
    std::exception_ptr failure;
    try {
      co_await core::Utils::SaveRenderTexture(source, record->thumbnailAddress(cacheRoot()));
    } catch (...) {
      // The error is kept until the temporary copy has been released, and is thrown on after that.
      failure = std::current_exception();
    }
    if (temporary) source->Release();
    if (failure) std::rethrow_exception(failure);
    engine::Log("Save RenderTexture Finish !!!");
  }
  // After the wait the picture may have been closed or replaced, and its operations must not go
  // into another record.
  if (!*alive || record != progressData_ || !operationRecord_) co_return;

  // Read after the thumbnail was written, so areas filled in the meantime are saved as well.
  const std::vector<int32_t> history = operationRecord_->currentHistory();
  record->percentage = complete ? 100 : static_cast<int32_t>(operationRecord_->gameProgress() * 100);
  record->previousOperation = std::make_shared<std::vector<int32_t>>(history);
  co_await picture->SaveProgress(record, updateGallery);
  engine::Log("Save Progress Finish !!!!");
  engine::Log("Progress saved [" + record->id + "] " + std::to_string(history.size()) + ": " + Join(history));
  if (*alive) ++savesCompleted_;
}

engine::Routine GameController::SaveGameCoroutine() {
  co_await engine::WaitForSeconds(1);
  while (true) {
    if (operationRecord_ && progressData_) {
      // A count that differs from the stored one means unsaved fills: 13 against 12 starts a save,
      // equal counts do not. If writing the thumbnail fails, previousOperation stays as it was and
      // the next round tries again.
      std::size_t stored = progressData_->previousOperation ? progressData_->previousOperation->size() : 0;
      if (static_cast<std::size_t>(operationRecord_->totalOperation()) != stored) SaveGame(false).Forget();
    }
    co_await engine::WaitForSeconds(1);
  }
}

engine::Routine GameController::PlayTimeRecorder() {
  co_await engine::WaitForSeconds(1);
  while (true) {
    if (progressData_) ++progressData_->playTime;
    co_await engine::WaitForSeconds(1);
  }
}

// ---- Completion -------------------------------------------------------------------------

void GameController::ShowGameFinish() {
  if (!operationRecord_ || !operationRecord_->gameComplete()) return;
  FinishFlow().Forget();
}

// Draws the finished picture at wallpaper size for the exit event and the result file. With black
// lines on and a coloured image at hand, a copy of that image takes the place of the saver's
// drawing.
std::shared_ptr<ResultTexture> GameController::SaveResult() {
  const core::ImageRenderSpecific specific = progressData_->imageRenderSpecific;
  const int w = static_cast<int>(specific.wallpaperSize[0]), h = static_cast<int>(specific.wallpaperSize[1]);
  auto* config = core::Framework::globalConfig();
  const bool blackLines = config && config->black_line_open() == 1;
  std::shared_ptr<engine::RenderTexture> texture = engine::RenderTexture::Create(w, h);
  if (gameViewAreaRenderer) gameViewAreaRenderer->DisableAnimation();
  if (gameProgressSaver) gameProgressSaver->SaveToTexture(texture);
  if (gameViewAreaRenderer) gameViewAreaRenderer->EnableAnimation();
  if (blackLines && textureManager_ && textureManager_->GetTexture("filled")) {
    auto copy = TextureCovertToRenderTexture(textureManager_->GetTexture("filled"), w, h);
    texture->Release();
    texture = copy;
  }
  return std::make_shared<ResultTexture>(
      texture, [blackLines](std::shared_ptr<engine::RenderTexture>& t) {
        if (!t) return;
        t->Release();
        if (!blackLines) t->Destroy();
      });
}

// Writes the result file and then gives back the reference that FinishFlow took, whether or not
// the writing worked; a failure is only logged.
engine::Task<> GameController::SaveToTexture(
    std::string fileName, std::shared_ptr<ResultTexture> texture) {
  try {
    co_await core::Utils::SaveRenderTexture(texture->value(), fileName);
  } catch (const std::exception& e) {
    engine::LogError(std::string("The finished picture could not be saved: ") + e.what());
  }
  texture->Unref();
}

engine::Task<> GameController::FinishFlow() {
  auto alive = alive_;
  auto* popups = dynamic_cast<ui::PopupService*>(core::Framework::GetService<core::PopupService>());
  if (popups) popups->UserInputPutBlock();
  if (auto* booter = core::Booter::Instance()) {
    booter->RollOverPaintCountInDay();
    ++booter->user_PaintToday_Count;
    booter->SavePaintCountInDayData();
    ++booter->user_PaintSum_Count;
    booter->SavePaintCountData();
    booter->TryShowScoreGuide("finish");
  }
  // No routine save may start beside the final one, and the play time stands still from here.
  StopRoutines();
  auto result = SaveResult();
  // This reference lasts until SaveToTexture gives it back, so the texture stays while its file is
  // written.
  result->Ref();
  // Named here and awaited below together with the second pause, so the flow goes on when both are
  // over: at least 300 + 800 ms after this point.
  auto saving = SaveGame(true);
  co_await engine::Delay(kFinishFirstPause);
  if (!*alive) co_return;
  if (scrollViewController) scrollViewController->Reset(false, kFinishZoom);
  if (hudGroup) engine::Tweens::Fade(*hudGroup, 0, kHudFade);
  // Built before the await: g++ 12 cannot keep an initializer list alive across one.
  std::vector<engine::Task<>> both;
  both.push_back(saving);
  both.push_back(Wait(kFinishSecondPause));
  co_await engine::WhenAll(std::move(both));
  if (!*alive) co_return;
  auto* config = core::Framework::globalConfig();
  // With black lines on, the outline image shows the result picture in place of the line art.
  if (config && config->black_line_open() == 1 && gameViewOutlineRenderer) gameViewOutlineRenderer->Hide(result->value());
  if (popups) popups->UserInputRemoveBlock();
  core::GameFinishViewShow show;
  show.levelInfo = level_;
  show.finishTotal = core::Booter::Instance() ? core::Booter::Instance()->user_PaintSum_Count : 0;
  Send(std::move(show));
  // Not waited for: the exit event goes out while the file may still be being written.
  SaveToTexture(progressData_->resultAddress(cacheRoot()), result).Forget();
  if (nodeComponent) BubbleExitGame(nodeComponent->node(), result);
  Send(core::LongPressToSwitchColors(longPressMessage_));
}

}  // namespace game
