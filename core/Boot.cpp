/*
 * Runs the start-up as one coroutine over a single shared state object. Run does everything up to
 * its first wait inside the caller's call, so unless a step throws, the deploy configuration, the
 * registry and the message bus exist when Start returns. Later steps use references to services
 * and models made earlier, which fixes the order of creation. The two loading waits and the
 * confirmation each catch their own failure, hand it to StartFailed and let the sequence go on.
 * The login helpers compare now with two stored dates, which must be read before they are
 * overwritten.
 */
#include "core/Boot.h"

#include <cmath>

#include "core/BenchmarkService.h"
#include "core/BootFactories.h"
#include "core/Booter.h"
#include "core/BusService.h"
#include "core/ConditionService.h"
#include "core/CustomLogHandler.h"
#include "core/DataService.h"
#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "core/LocalFileService.h"
#include "core/ScheduleService.h"
#include "core/Utils.h"
#include "core/placeholders/JavaUtil.h"
#include "core/placeholders/Models.h"
#include "core/placeholders/ResolutionService.h"
#include "core/placeholders/SDKService.h"
#include "core/placeholders/Services.h"
#include "core/placeholders/Views.h"
#include "platform/engine/Device.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace core {

namespace {

engine::Prefs& P() { return engine::Prefs::Get(); }

BusService* Bus() { return Framework::GetService<BusService>(); }

void Send(BusMessage&& message) {
  if (auto* bus = Bus()) bus->SendMessage(message);
}

// Initialises the service with its parameter and registers it under its class.
template <class T>
T& Add(std::unique_ptr<T> service, std::any param = {}) {
  // The object stays where it is when its ownership moves to the provider, so the reference
  // remains valid. Init comes first, so a service added here is initialised by the time the
  // provider hands it out.
  T& ref = *service;
  service->Init(std::move(param));
  Framework::serviceProvider()->RegisterService(std::move(service));
  return ref;
}

// Gives the task the type that the list for WhenAll needs. Only the value is lost: a failure is
// rethrown by the co_await and so ends this task too.
engine::Task<> Discard(engine::Task<bool> task) { co_await task; }

// Whole days, rounded down, from a stored date to now.
int64_t WholeDaysSince(const engine::DateTime& earlier) {
  // A plain cast would round towards zero: 129600 seconds is 1.5 and gives 1 either way, but a
  // stored date one hour ahead of the clock gives -1 here, not 0.
  return static_cast<int64_t>(std::floor(engine::DateTime::Now().TotalSecondsSince(earlier) / 86400.0));
}

}  // namespace

std::unique_ptr<Boot::State>& Boot::statePtr() {
  static std::unique_ptr<State> s = std::make_unique<State>();
  return s;
}
Boot::State& Boot::state() { return *statePtr(); }

void Boot::ResetForTest() {
  // The logger was given a reference to the handler that the state owns, so it must let go before
  // the next line destroys that state.
  if (state().logHandler) engine::Logger::Get().ResetHandler();
  statePtr() = std::make_unique<State>();
}

void Boot::Shutdown() {
  if (auto* provider = Framework::serviceProvider()) provider->DestroyServices();
  Framework::Reset();
  BootFactories::Clear();
  ResetForTest();
}

int32_t Boot::Elapsed() { return static_cast<int32_t>(state().startStopwatch.ElapsedMilliseconds()); }

// Run keeps a plain pointer and reads the atlas and the achievement settings after its first wait,
// so the caller's object must live at least that long.
engine::Task<> Boot::Start(IBootConfig& config) { return Run(&config); }

void Boot::ApplyTheme() {
  auto& themes = ThemeManager::instance();
  themes.LoadThemes();
  try {
    themes.ApplyTheme(P().GetString("ui_theme", "Normal"));
  } catch (...) {
    themes.ApplyTheme("Normal");
  }
}

namespace {
// Kept outside State, so the override survives ResetForTest and Shutdown.
std::string& ServerOverride() {
  static std::string server;
  return server;
}
}  // namespace

// Takes effect at the next LoadDeployConfig, so it has to be set before Start.
void Boot::SetServerOverride(std::string server) { ServerOverride() = std::move(server); }

void Boot::LoadDeployConfig() {
  auto asset = DeployConfigAsset::Load();
  if (!asset) throw std::runtime_error("");
  state().deployConfig = asset->configSet.release;
  if (!ServerOverride().empty()) state().deployConfig.server = ServerOverride();
}

void Boot::OnCheckLanguage() {
  auto& l10n = engine::Localization::Get();
  if (l10n.CurrentLanguage() == "English" && l10n.systemLanguage() == engine::SystemLanguage::Turkish)
    l10n.SetCurrentLanguage("Turkish");
}

void Boot::InitNative() {
  auto& device = engine::Device::Get();
  device.vSyncCount = 0;
  device.targetFrameRate = 60;
  JavaUtil::Init();
}

engine::Task<> Boot::Run(IBootConfig* config) {
  State& s = state();
  // A second start must not touch the first one's flags and timers, so it is
  // refused before anything else.
  if (s.complete.state() != InitState::StateEnum::NotStarted) throw InitInProgressException();
  // Phase 1, before the first wait.
  s.isFirstBoot = P().GetInt("firstBoot", 0) == 0;
  // Written at once, so the next launch is not a first one even if this start fails further on.
  // From here only s.isFirstBoot tells that this run is the first.
  P().SetInt("firstBoot", 1);
  if (s.isFirstBoot) BenchmarkService::StartTiming("AdjustGetAttributionDelayTime");
  ApplyTheme();
  if (!s.complete.Start()) throw InitInProgressException();
  LoadDeployConfig();
  OnCheckLanguage();
  Booter* booter = Booter::Instance();
  // The animation plays while the services are created, and its task is awaited with the first
  // loads. Without an opening view a finished task takes its place.
  engine::Task<bool> openingAnimation =
      booter && booter->openingView ? booter->openingView->PlayFakeAnimation() : engine::FromResult(true);
  auto& logger = engine::Logger::Get();
  logger.SetStackTraceLogType(engine::LogType::Warning, engine::StackTraceLogType::ScriptOnly);
  logger.logEnabled = s.deployConfig.logEnabled;
  s.logHandler = std::make_unique<CustomLogHandler>();
  logger.SetHandler(*s.logHandler);
  if (booter && booter->_logViewReporter) booter->_logViewReporter->SetActive(s.deployConfig.logEnabled);
  engine::Device::Get().multiTouchEnabled = false;
  // The marks coreStart, coreEnd and loadEnd all count from here; the steps above are not in them.
  s.startStopwatch.Start();
  s.appStart.coreStart = Elapsed();
  InitNative();
  engine::Device::Get().physicsAutoSimulation = false;
  // The JSON and MessagePack formats of the app's records are bound at
  // compile time (each record type brings its own reader and writer), so
  // there is no resolver to register here.

  Framework::SetServiceProvider(std::make_unique<ServiceProvider>());
  Framework::SetGlobalConfig(std::make_unique<GlobalConfig>());
  // Waiters such as ApplicationStateNotifier use the provider as soon as they resume, so it has to
  // be in place before this signal.
  s.frameworkReady.TrySetResult(true);
  Framework::globalConfig()->LoadLocalViewTheme();

  // The bus comes first because Send drops a message when no bus is registered. The schedule
  // service must precede the web service, which gets a pointer to it.
  Add(std::make_unique<BusService>());
  auto& localFiles = Add(std::make_unique<LocalFileService>());
  auto& schedule = Add(std::make_unique<ScheduleService>());
  auto& web = Add(BootFactories::Make<WebRequestService>(), WebRequestServiceConfig{&schedule, 5, 10});
  Add(BootFactories::Make<RemoteApiService>(s.deployConfig.server));
  Add(BootFactories::Make<DeepLinkService>());

  // Start returns to its caller here. Booter::Awake relies on that: the popup fetch it begins next
  // reads the server address loaded in phase 1.
  co_await engine::Delay(100);

  // Phase 2.
  Add(BootFactories::Make<SDKService>(), s.deployConfig);
  Send(LaunchPageDisplay());
  Add(BootFactories::Make<ResourceService>());
  auto& images = Add(BootFactories::Make<ImageService>(), ImageService::InitParam{&web, &schedule, &localFiles});
  Add(BootFactories::Make<ThumbnailImageCacheService>(),
      ThumbnailImageCacheService::InitParam{&images, config->dynamicAtlas()});
  auto& data = Add(std::make_unique<DataService>());
  Add(BootFactories::Make<ResolutionService>(), ResolutionPolicy{});
  Add(BootFactories::Make<PopupService>());
  Add(std::make_unique<ConditionService>());
  auto& logService = Add(BootFactories::Make<LogService>());
  Add(BootFactories::Make<AdService>());
  Add(BootFactories::Make<TexturePrestoreService>());
  // This service and the next are registered without Init. Both get it after the loads, since the
  // highlight count comes from the loaded launch data.
  auto highlightOwned = BootFactories::Make<HighlightTextureService>();
  auto& highlight = *highlightOwned;
  Framework::serviceProvider()->RegisterService(std::move(highlightOwned));
  auto newChannelOwned = BootFactories::Make<NewChannelService>();
  auto& newChannel = *newChannelOwned;
  Framework::serviceProvider()->RegisterService(std::move(newChannelOwned));
  auto& activity = Add(BootFactories::Make<ActivityService>());
  Add(BootFactories::Make<RewardService>());

  auto& achievements = data.SetModel(BootFactories::Make<AchievementModel>(config->achievementConfig()));
  auto& inventory = data.SetModel(BootFactories::Make<InventoryModel>());
  // Not awaited: the inventory may still be loading when the start confirms, and its failure does
  // not reach StartFailed.
  inventory.CreateLoadJob()().Forget();
  auto& launchData = data.SetModel(BootFactories::Make<LaunchDataModel>());
  auto gamePlayModel = BootFactories::Make<GamePlayModel>();
  gamePlayModel->Init();
  auto& gamePlay = data.SetModel(std::move(gamePlayModel));
  auto& library = data.SetModel(BootFactories::Make<LibraryViewModel>());
  auto& collections = data.SetModel(BootFactories::Make<CollectionViewModel>());
  data.SetModel(BootFactories::Make<DailyViewModel>());
  auto galleryModel = BootFactories::Make<GalleryViewModel>();
  galleryModel->Init();
  data.SetModel(std::move(galleryModel));
  data.SetModel(BootFactories::Make<RootViewModel>());
  s.appStart.coreEnd = Elapsed();

  // First loading wait.
  std::exception_ptr failure;
  engine::Log("Start boot await");
  try {
    std::vector<engine::Task<>> loads;
    loads.push_back(launchData.CreateLoadJob()());
    loads.push_back(gamePlay.CreateLoadJob()());
    loads.push_back(Discard(logService.initTask()));
    loads.push_back(Discard(openingAnimation));
    co_await engine::WhenAll(std::move(loads));
    engine::Log("Boot await finished");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) StartFailed("start_game_webRequest", failure);
  Send(SDKInitFinish());

  // Second loading wait.
  failure = nullptr;
  try {
    // These run one after the other, so a failure in one skips the rest, including both Init calls
    // below.
    co_await library.CreateLoadJob()();
    co_await collections.CreateLoadJob()();
    co_await achievements.CreateLoadJob()();
    highlight.Init(launchData.FirstHighlightCount());
    newChannel.Init({});
    engine::Log("Load Finish !!");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) StartFailed("start_game_load", failure);

  s.startStopwatch.Stop();
  s.appStart.loadEnd = Elapsed();
  Send(AppStart(s.appStart));

  // Confirmation.
  try {
    activity.InitActivity();
    // Both notifications read the stored dates, so SaveLoginDate has to follow them; saved first,
    // the last login would be today and DailyGameStartup would not be sent. If a step throws
    // before Confirm, complete() stays unfinished, yet the app still opens.
    NotifyDailyStartup();
    NotifyContinuousLogin();
    SaveLoginDate();
    s.complete.Confirm();
    Send(CanApplySchemeParams());
    engine::Log("Confirm Start !!");
  } catch (...) {
    StartFailed("start_game_confirm", std::current_exception());
  }

  Send(State_OpenedGame());
  // Looked up again after the waits, because the object may have been destroyed meanwhile.
  booter = Booter::Instance();
  if (logService.isNewUser && booter && booter->myGameTimer)
    booter->sceneObject().scene()->Instantiate(booter->myGameTimer);

  co_await engine::Delay(100);
  // Left to run by itself: it may poll for long on a first start, and hiding the opening view must
  // not wait for it.
  AdjustGetAttributionTask().Forget();
  booter = Booter::Instance();
  if (booter && booter->openingView) booter->openingView->Hide();
}

void Boot::StartFailed(const std::string& stage, std::exception_ptr error) {
  engine::Log("GameStartFailed ==> " + stage);
  Send(ShowToast(12));
  std::string message = engine::DescribeException(error);
  std::string trace = "(no stack trace)";
  try {
    // Rethrowing gives access to the typed exception and its stack trace; anything not derived
    // from std::exception keeps the placeholder text. The pointer must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    trace = engine::StackTraceOf(e);
  } catch (...) {
  }
  engine::LogError(message);
  engine::LogError(trace);
  EnterFailed failed;
  failed.stage = stage;
  failed.message = message;
  Send(std::move(failed));
}

int32_t Boot::CheckContinuousLoginDay() {
  // Counts periods of 24 hours, not calendar dates: 47 hours after the stored last login gives 1
  // and the streak holds, 48 hours gives 2 and the result is -1.
  if (WholeDaysSince(Utils::GetDateFromPlayerPref("LAST_LOGIN_DATE")) > 1) return -1;
  return static_cast<int32_t>(WholeDaysSince(Utils::GetDateFromPlayerPref("FIRST_LOGIN_DATE")));
}

void Boot::NotifyDailyStartup() {
  auto now = engine::DateTime::Now();
  auto last = Utils::GetDateFromPlayerPref("LAST_LOGIN_DATE");
  Booter* booter = Booter::Instance();
  // Here the calendar date decides: a start at 23:50 and another at 00:10 fall on different days,
  // though only 20 minutes passed.
  if (now.Year() != last.Year() || now.Month() != last.Month() || now.Day() != last.Day()) {
    Send(DailyGameStartup());
    if (booter) booter->isDailyGameSetup = true;
  }
  if (!P().HasKey("LAST_LOGIN_DATE") && booter) booter->isDailyGameSetup = true;
}

void Boot::NotifyContinuousLogin() {
  int32_t n = CheckContinuousLoginDay();
  if (n < 0) {
    Send(ContinuousLoginBreak());
  } else {
    ContinuousLogin login;
    // Days are reported from 1: a streak begun 3 whole days ago is on day 4.
    login.day = n + 1;
    Send(std::move(login));
  }
}

void Boot::SaveLoginDate() {
  // Checked before LAST_LOGIN_DATE is written; the other way round the gap would be zero and a
  // broken streak would not restart.
  if (CheckContinuousLoginDay() < 0 || !P().HasKey("FIRST_LOGIN_DATE"))
    Utils::SaveCurrentDateToPlayerPref("FIRST_LOGIN_DATE");
  Utils::SaveCurrentDateToPlayerPref("LAST_LOGIN_DATE");
}

engine::Task<> Boot::AdjustGetAttributionTask() {
  if (!state().isFirstBoot) co_return;
  std::optional<AdjustAttribution> attribution;
  while (true) {
    // Looked up afresh in each round, so a wrapper that becomes available late is still found. The
    // loop ends only once there is an attribution.
    auto* sdk = Framework::GetService<SDKService>();
    auto* adjust = sdk ? sdk->GetWrapper<AdjustSDKWrapper>() : nullptr;
    if (adjust) attribution = adjust->getAttribution();
    if (attribution) break;
    co_await engine::Delay(500);
  }
  int32_t delay = BenchmarkService::EndTiming("AdjustGetAttributionDelayTime");
  AdAttrib message;
  message.trackerToken = attribution->trackerToken;
  message.trackerName = attribution->trackerName;
  message.network = attribution->network;
  message.campaign = attribution->campaign;
  message.adgroup = attribution->adgroup;
  message.creative = attribution->creative;
  message.clickLabel = attribution->clickLabel;
  message.adid = attribution->adid;
  message.costType = attribution->costType;
  message.costAmount = attribution->costAmount;
  message.costCurrency = attribution->costCurrency;
  message.delayMilliseconds = delay;
  Send(std::move(message));
}

}  // namespace core
