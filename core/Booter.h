#pragma once
// The engine object that starts the app: at wake-up it hands itself to the
// start-up routine as its configuration, loads the usage counters and the
// rating-prompt state from the preferences, fetches the featured-collection
// popup record and registers the resume-splash events. Other parts read and
// change the counters through Booter::Instance().

#include <cstdint>
#include <memory>
#include <string>

#include "core/Boot.h"
#include "core/BootWeb.h"
#include "core/placeholders/Models.h"
#include "core/placeholders/Services.h"
#include "core/placeholders/Views.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"

namespace core {

class Booter : public engine::Component, public IBootConfig {
 public:
  static Booter* Instance() { return instance_; }
  // Also when the scene is torn down without callbacks, Instance stops naming it.
  ~Booter() override {
    if (instance_ == this) instance_ = nullptr;
  }

  AchievementConfig* achievementConfig() override { return &achievementConfig_; }
  DynamicAtlas* dynamicAtlas() override { return &dynamicAtlas_; }

  // Rating prompt: trigger "enter" or "finish".
  void TryShowScoreGuide(const std::string& trigger);
  void SaveScoreGuideData();
  void LoadScoreGuideData();
  void SavePaintCountData();
  void LoadPaintCountData();
  void SavePaintCountInDayData();
  void LoadPaintCountInDayData();
  // Starts a new day's count when the calendar day changed during the run;
  // the game calls it before adding a finished picture to today's count.
  void RollOverPaintCountInDay();
  void ApplyHeader(BootWebRequest& request) const;
  void OnRegisterEvent();
  void OnRemoveEvent();
  void OnLoadPaySpecialData();
  engine::Routine WaitForWebRequest();
  engine::Routine HideSplash();

  void SetLogViewEnable(bool enabled);
  int32_t user_GetInLevel_count() const;
  void set_user_GetInLevel_count(int32_t value);

  // Set when the scene is built (the engine's editor fields). Held by
  // references that know when their object is destroyed: the start-up and
  // the featured-popup fetch use them after waits.
  engine::ObjectRef<OpeningView> openingView;
  engine::ObjectRef<UIHotRevPresenter> m_UIHotRevPresenter;
  engine::ObjectRef<UIPaySpecialPresenter> UIPaySpecialPresenter_;
  engine::ObjectRef<engine::SceneObject> _logViewReporter;
  engine::Prefab myGameTimer;
  std::shared_ptr<BootWebClient> webClient;
  // Draws a rendered tile into its place; handed to the native plugin bridge at wake-up.
  std::shared_ptr<engine::Material> CopyMaterial;

  int32_t user_ClickLevel_count = 0;
  std::string user_LastPlayDate;
  int32_t user_PaintToday_Count = 0;
  int32_t user_PaintSum_Count = 0;
  int32_t user_EnterSum_Count = 0;
  int32_t user_PieceSum_Count = 0;
  bool scoreguide_five = false;
  bool scoreguide_first = true;
  int32_t scoreguide_lastPaint = 0;
  int32_t scoreguide_lastEnter = 0;
  std::string scoreguide_lastDate;
  int32_t currentLevelPieces = 0;
  bool isDailyGameSetup = false;
  bool showAchievementsPopup_switch = true;
  bool eventsRegistered = false;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static std::string TodayColonText();
  static inline Booter* instance_ = nullptr;
  AchievementConfig achievementConfig_;
  DynamicAtlas dynamicAtlas_;
};

// Tells the app that it went to the background or came back: sends
// ApplicationPaused and, after a long enough absence that was not for an
// advert, asks for the resume interstitial.
class ApplicationStateNotifier : public engine::Component {
 public:
  bool adsReady = false;
  std::optional<engine::Stopwatch> pauseStopwatch;

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Task<> WaitForAds();
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~ApplicationStateNotifier() override { *alive_ = false; }
};

// Builds the first scene's start-up object: "Booter" with its opening view,
// presenters and log viewer, then wakes it, which starts the app. The
// app's main calls this once, right after making its player.
Booter& InstallBooter(engine::Scene& scene, std::shared_ptr<BootWebClient> webClient = nullptr);

}  // namespace core
