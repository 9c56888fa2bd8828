#pragma once
// The start-up routine: one asynchronous sequence on the main thread that
// reads the first-start flag, applies the theme, loads the deploy
// configuration, prepares logging and the frame rate, builds the service
// registry and the global configuration, creates and registers every service
// in a fixed order, creates the data models, waits for the first loads, does
// the daily and login-streak bookkeeping, confirms the start and hides the
// opening view. Loading and confirmation failures are reported (toast and
// EnterFailed) and the app opens with whatever loaded.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "core/DeployConfig.h"
#include "core/InitState.h"
#include "core/Messages.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Task.h"

namespace core {

struct AchievementConfig;
class DynamicAtlas;

// What the start-up needs from the object that starts it.
class IBootConfig {
 public:
  virtual ~IBootConfig() = default;
  virtual AchievementConfig* achievementConfig() = 0;
  virtual DynamicAtlas* dynamicAtlas() = 0;
};

class Boot {
 public:
  // Runs the routine; returns at its first wait (100 ms after the first six services).
  static engine::Task<> Start(IBootConfig& config);
  // Completes with true once the registry and the global configuration exist.
  static engine::Task<bool> frameworkReady() { return state().frameworkReady.GetTask(); }
  // Completes with true when the start-up confirms; never when it stops early.
  static engine::Task<bool> complete() { return state().complete.InitTask(); }
  static const DeployConfig& deployConfig() { return state().deployConfig; }
  static bool isFirstBoot() { return state().isFirstBoot; }
  static AppStart& appStart() { return state().appStart; }
  // Milliseconds since the start-up's stopwatch started (the timing marks).
  static int32_t Elapsed();

  static int32_t CheckContinuousLoginDay();
  static void NotifyDailyStartup();
  static void NotifyContinuousLogin();
  static void SaveLoginDate();
  static void ApplyTheme();
  static void OnCheckLanguage();
  static void InitNative();
  static void LoadDeployConfig();
  // The content server to use instead of the deploy configuration's (the
  // app's --server option); empty keeps the configured one.
  static void SetServerOverride(std::string server);
  static engine::Task<> AdjustGetAttributionTask();

  // Ends what Start began, in the reverse order of the start: every service,
  // the last registered first (the data models go with the data service),
  // then the registry, the global configuration and the installed factories,
  // and last the start-up's log handler, so the engine's own handler logs
  // whatever comes after. The caller destroys the scene first (the start-up
  // object and every view hold services) and the player after (it shuts the
  // web backend and the workers). A later Start begins afresh. Safe when the
  // start-up never ran or stopped early.
  static void Shutdown();

  // A fresh process (tests): new state, the engine's logger handler restored.
  static void ResetForTest();

 private:
  struct State {
    engine::Stopwatch startStopwatch;
    AppStart appStart;
    bool isFirstBoot = false;
    DeployConfig deployConfig;
    engine::CompletionSource<bool> frameworkReady;
    InitState complete;
    std::unique_ptr<class CustomLogHandler> logHandler;
  };
  static State& state();
  static std::unique_ptr<State>& statePtr();
  static engine::Task<> Run(IBootConfig* config);
  static void StartFailed(const std::string& stage, std::exception_ptr error);
};

}  // namespace core
