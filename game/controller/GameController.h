#pragma once
// Runs one picture at a time on the game page: StartGame loads the picture's
// progress, textures, areas, numbers and outline and restores its fills;
// while it is open, taps fill areas of the selected plan, long presses switch
// plans, the palette's choice becomes the current plan, progress is saved once
// a second when it has grown, and the last fill runs the finish flow (result
// render, saves, ExitGame). EndGame saves and closes; Dispose releases the
// renderers for the next picture. One controller lives for the whole run,
// on the page's root beside its node.
//
// The shell (and, until it exists, the app's picture opener) calls StartGame,
// EndGame and Dispose. The canvas, palette and button events arrive as node
// events; bus messages only while a picture is open.
//
// Saves: progress files are written on a worker, to a temporary file renamed
// over the old one, one after another; thumbnails likewise through the plugin
// bridge. A failed save is logged and never reported saved; the next change
// saves again. "Progress saved" log lines name what is on disk.
//
// Main thread only; the areas and plans are built on a worker while the start awaits it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/IMessageListener.h"
#include "core/Messages.h"
#include "core/RefCountWrapper.h"
#include "data/records/LevelInfoExtendable.h"
#include "data/records/LevelProgressExtendable.h"
#include "data/records/PlanArea.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "game/view/GameNavigationEvents.h"
#include "ui/NodeEvent.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
}  // namespace engine
namespace data {
class GameProgressSaver;
class GamePlayModel;
}  // namespace data

namespace game {

class GameViewAreaRenderer;
class GameViewNumberMesh;
class GameViewPlanItemView;
class GameViewProgress;
class GameViewScrollViewController;
class GameViewTextureManager;
class GameViewTiledOutlineRenderer;
class GamingParticleManager;
class RendererSizeMetric;

class GameController : public engine::Component, public core::IMessageListener {
 public:
  // The order in which areas were filled.
  class OperationRecord {
   public:
    OperationRecord(int availableOperationsInGame, const std::vector<int32_t>& previousOperations);
    void AddOperation(int32_t id) { history_.push_back(id); }
    float gameProgress() const;
    bool gameComplete() const { return static_cast<int>(history_.size()) == availableOperations_; }
    int totalOperation() const { return static_cast<int>(history_.size()); }
    std::vector<int32_t> currentHistory() const { return history_; }
    int availableOperations() const { return availableOperations_; }

   private:
    int availableOperations_;
    std::vector<int32_t> history_;
  };

  // Finds the area under a tap in the region image, looking in growing rings
  // around the tap so that a tap near an area still finds it when zoomed out.
  class ColorSampler {
   public:
    // Reads region pixel (x, y) the way the area renderer does; transparent outside.
    using PixelReader = std::function<engine::Color32(int x, int y)>;
    ColorSampler(PixelReader reader, std::function<engine::Vector2()> size);
    explicit ColorSampler(GameViewAreaRenderer& renderer);

    // The nearest unfilled area (of `currentPlan` when `isCurrentPlan`) within
    // ⌈50 / zoomScale⌉ region pixels, or none.
    data::Area* SampleAtPositionWithZoomScale(engine::Vector2 normalizedSamplePosition, float zoomScale,
                                              const std::map<int32_t, data::Area*>& areas, data::Plan* currentPlan,
                                              bool isCurrentPlan);
    data::Area* HorizontalLoop(int start, int end, int y, bool isCurrentPlan);
    data::Area* VerticalLoop(int start, int end, int x, bool isCurrentPlan);
    data::Area* DoCompare(int x, int y, bool isCurrentPlan);

   private:
    PixelReader reader_;
    std::function<engine::Vector2()> size_;
    int width_ = 0, height_ = 0;
    const std::map<int32_t, data::Area*>* areas_ = nullptr;
    data::Plan* currentPlan_ = nullptr;
  };

  GameController();
  ~GameController() override;

  // ---- Scene fields (wired by the page, read only) ----
  GameViewScrollViewController* scrollViewController = nullptr;
  GameViewPlanItemView* planItemView = nullptr;
  GameViewProgress* progress = nullptr;
  GameViewNumberMesh* numberMesh = nullptr;
  GameViewAreaRenderer* gameViewAreaRenderer = nullptr;
  GameViewTiledOutlineRenderer* gameViewOutlineRenderer = nullptr;
  data::GameProgressSaver* gameProgressSaver = nullptr;
  ui::NodeComponent* nodeComponent = nullptr;
  engine::CanvasGroup* hudGroup = nullptr;
  GamingParticleManager* gamingParticleManager = nullptr;
  engine::SceneObject* oneStepCompleteButton = nullptr;
  engine::RectTransform* imageRenderer = nullptr;
  RendererSizeMetric* rendererSizeMetric = nullptr;
  engine::SceneObject* buttonLayer = nullptr;

  // ---- Switches (the settings page binds them) ----
  bool autoSwitch_Switch = true;
  bool showColored_Switch = true;
  bool longPressToSwitchColors_Switch = true;
  bool bucketAnimation_Switch = true;
  bool colorSplatterEffect_Switch = true;

  // ---- For the shell ----
  // Completes when the picture is ready to paint; faults with the failure.
  engine::Task<> StartGame(std::shared_ptr<data::LevelInfoExtendable> level, shell::ViewType localtion,
                           std::string category);
  // Saves unless complete and closes; always true.
  engine::Task<bool> EndGame();
  void Dispose();

  // ---- Filling ----
  void TryFillArea(engine::Vector2 normalizedFillPosition);
  void TrySwitchPlan(engine::Vector2 normalizedFillPosition);
  void UpdateNumberMeshAlpha(float normalizedScale);
  static float NumberAlphaFor(float normalizedScale);
  // Never faults: a failure is logged and leaves the stored record as it was.
  engine::Task<> SaveGame(bool updateGallery);
  void ShowGameFinish();
  void ClickToFinish();
  std::shared_ptr<ResultTexture> SaveResult();

  // ---- Node events ----
  void OnGameViewRendererClick(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnGameViewRendererLongPress(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnGameViewRendererZoomChanged(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnGameViewRendererTranslationEnd(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnGameViewPlanItemFocused(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnGameViewBackButtonClickEvent(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnGameViewTryBackButtonClickEvent(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnGameViewResetButtonClickEvent(ui::NodeEvent& e, ui::Node& dispatcher);

  // ---- Bus ----
  bool IsActive() override { return inGame_; }
  std::vector<core::HandlerTuple> GetInterested() override;
  std::shared_ptr<const engine::LifeToken> lifeToken() const override { return sceneObject().lifeToken(); }

  // ---- State, for the page and tests ----
  bool inGame() const { return inGame_; }
  bool started() const { return started_; }
  data::Plan* currentPlan() const { return currentPlan_; }
  const std::vector<std::unique_ptr<data::Plan>>& plans() const { return plans_; }
  const std::map<int32_t, data::Area*>& areas() const { return areaIndex_; }
  const OperationRecord* operationRecord() const { return operationRecord_.get(); }
  const std::shared_ptr<data::LevelProgressExtendable>& progressData() const { return progressData_; }
  int areaCount() const { return areaCount_; }
  float zoomScale() const { return zoomScale_; }
  // Saves that completed since the picture started (for tests and the bench).
  int savesCompleted() const { return savesCompleted_; }

 protected:
  void Awake() override;

 private:
  engine::Task<> Register();
  engine::Task<> InitImageRenderer();
  engine::Task<> RedrawFilledAreas();
  engine::Task<> RunSaveGame(bool updateGallery);
  engine::Task<> FinishFlow();
  engine::Task<> SaveToTexture(std::string fileName,
                               std::shared_ptr<ResultTexture> texture);
  engine::Routine SaveGameCoroutine();
  engine::Routine PlayTimeRecorder();
  void StopRoutines();
  void FillOne(data::Area& area, engine::Vector2 normalized, bool countPiece);
  void ApplyProgressValue();
  void PlanCompleted(data::Plan& plan, engine::Vector2 normalized);
  void playAreaFinishParticle(engine::Vector2 normalizedPosition, engine::Color color);
  void playPlanFinishParticle(engine::Vector2 normalizedPosition, engine::Color color);
  void BubbleExitGame(ui::Node& from,
                      std::shared_ptr<ResultTexture> result);
  void Send(core::BusMessage&& message);
  int CurrentPlanIndex() const;
  engine::Vector2 NormalizedCentre(const data::Area& area) const;
  engine::Vector2 adaptedSize() const;
  std::string cacheRoot() const;
  data::GamePlayModel* model() const;

  std::unique_ptr<GameViewTextureManager> textureManager_;
  std::shared_ptr<data::LevelProgressExtendable> progressData_;
  std::shared_ptr<data::LevelInfoExtendable> level_;
  std::vector<std::unique_ptr<data::Plan>> plans_;
  std::map<int32_t, std::unique_ptr<data::Area>> areas_;
  std::map<int32_t, data::Area*> areaIndex_;
  data::Plan* currentPlan_ = nullptr;
  data::Plan* previousPlan_ = nullptr;
  std::unique_ptr<ColorSampler> colorSampler_;
  std::unique_ptr<OperationRecord> operationRecord_;
  float zoomScale_ = 1;
  bool inGame_ = false;
  bool started_ = false;
  int colorClickCount_ = 0;
  shell::ViewType location_{};
  std::string category_;
  int areaCount_ = 0;
  core::LongPressToSwitchColors longPressMessage_;
  bool zoomLogged_ = false;
  engine::RoutineHandle saveRoutine_{}, playTimeRoutine_{};
  int savesCompleted_ = 0;
  ExitGame exitGame_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
