// The start-up: services in their order, readiness, the bus messages and log
// lines of the sequence, failures that leave the app usable, and the
// login-day bookkeeping across days.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Boot.h"
#include "core/Booter.h"
#include "core/BusService.h"
#include "core/ClientHeaders.h"
#include "core/EventManager.h"
#include "core/GlobalConfig.h"
#include "core/LocalFileService.h"
#include "core/Messages.h"
#include "core/ScheduleService.h"
#include "core/placeholders/JavaUtil.h"
#include "platform/engine/Device.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Prefs.h"

namespace {

using T = core::BusMessageTypes;

// Records every bus message by type name; registers as soon as the bus is ready.
class BusTap : public core::IMessageListener {
 public:
  bool IsActive() override { return true; }
  // T::Any asks for every message type, so names holds the whole traffic in order of arrival. The
  // casts pick the payload out of the three types whose contents the tests check; loginDay stays 0
  // when no ContinuousLogin came.
  std::vector<core::HandlerTuple> GetInterested() override {
    return {{T::Any, [this](core::BusMessage& m) {
               names.push_back(core::BusMessageTypeName(m.enumType));
               if (auto* login = dynamic_cast<core::ContinuousLogin*>(&m)) loginDay = login->day;
               if (auto* failed = dynamic_cast<core::EnterFailed*>(&m)) failedStages.push_back(failed->stage);
               if (auto* toast = dynamic_cast<core::ShowToast*>(&m)) toasts.push_back(static_cast<int>(toast->messageType));
             }}};
  }
  // There is no service provider before the framework is ready, and no bus before its service is,
  // so the two waits must come in this order. If the start-up stops early, the coroutine simply
  // stays suspended and the tap records nothing.
  engine::Task<> Attach() {
    co_await core::Boot::frameworkReady();
    co_await core::Framework::serviceProvider()->ServiceReady<core::BusService>();
    core::Framework::GetService<core::BusService>()->AddListener(*this);
  }
  bool Saw(const std::string& name) const { return std::find(names.begin(), names.end(), name) != names.end(); }
  std::vector<std::string> names;
  std::vector<std::string> failedStages;
  std::vector<int> toasts;
  int loginDay = 0;
};

// Runs the real start-up in a headless player with a data directory of its own. Restart stands for
// a new process on the same device, so one test can go through several starts that share their
// preferences.
class BootTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("brindlemere-boot-" + std::to_string(::getpid()));
    // A run that was cut short may have left a directory under the same process id, and its
    // preferences would make a first start look like a later one.
    std::filesystem::remove_all(dataDir);
    coretest::CoreTest::SetUp();
    ResetStatics();
    Restart();
  }
  void TearDown() override {
    player->StepFrames(1);
    core::Boot::ResetForTest();
    coretest::CoreTest::TearDown();
    ResetStatics();
    std::filesystem::remove_all(dataDir);
  }
  // These hooks and flags belong to the process, not to the player, so they outlive a test. An
  // override left in place would change the start-up of the next one.
  static void ResetStatics() {
    core::Boot::ResetForTest();
    core::LaunchDataModel::loadJobOverride = nullptr;
    core::GamePlayModel::loadJobOverride = nullptr;
    core::ActivityService::initActivityHook = nullptr;
    core::GlobalConfig::NewbieProtected::launchRecorded = false;
    core::ThinkingAnalyticsSDKWrapper::initialised = false;
    core::ThinkingAnalyticsSDKWrapper::pendingInitEvents.clear();
    core::EventManager::RemoveEvent(core::EventsType::OpenResumeSplash);
    core::EventManager::RemoveEvent(core::EventsType::CloseResumeSplash);
  }
  // A new process on the same device: the preferences file stays.
  void Restart() {
    if (player) {
      player->StepFrames(1);
      core::Boot::ResetForTest();
      // The framework, and the bus with it, goes before the player and before the old tap is
      // replaced below, so no bus is left holding a listener that has been destroyed.
      core::Framework::Reset();
      player.reset();
      ResetStatics();
    }
    engine::PlayerOptions options;
    options.dataDir = dataDir;
    player = std::make_unique<engine::HeadlessPlayer>(options);
    // A new tap for each start, so the names and the login day describe that start alone.
    tap = std::make_unique<BusTap>();
  }
  // Starts the app and runs it for a number of frames.
  core::Booter& Run(int frames = 300) {
    // Attached before the booter is installed, so the tap is already waiting when the framework
    // becomes ready and misses none of the expected messages. The task is kept in a member because
    // it runs on across frames.
    attach = tap->Attach();
    auto& booter = core::InstallBooter(player->scene());
    // 300 frames are enough for the whole sequence; tests that look at an unfinished start-up pass
    // fewer.
    player->StepFrames(frames);
    return booter;
  }
  void SetDay(int year, int month, int day) {
    // Noon UTC keeps the calendar date the same in time zones less than twelve hours away.
    clock->Set(engine::DateTime::FromParts(year, month, day, 12, 0, 0, engine::DateTimeKind::Utc).ToUnixMillis());
  }

  std::filesystem::path dataDir;
  std::unique_ptr<BusTap> tap;
  engine::Task<> attach;
};

}  // namespace

TEST_F(BootTest, HeadlessRunBootsThroughTheWholeSequence) {
  engine::LogCapture log;
  std::shared_ptr<engine::Material> handedCopyMaterial;
  // The bridge is shared by the process and this callback refers to a local variable, so the
  // bridge is emptied as soon as the run is over.
  core::JavaUtil::bridge.setCopyMaterial = [&](std::shared_ptr<engine::Material> m) { handedCopyMaterial = m; };
  auto& booter = Run();
  core::JavaUtil::bridge = {};
  ASSERT_TRUE(handedCopyMaterial) << "the plugin bridge gets the copy material at wake-up";
  EXPECT_EQ(handedCopyMaterial, booter.CopyMaterial);
  EXPECT_EQ(handedCopyMaterial->shader().name(), "Hidden/Copy");
  auto* provider = core::Framework::serviceProvider();
  ASSERT_NE(provider, nullptr);
  // An ordered comparison: a service that moves within the start-up fails here just as a missing
  // one does.
  EXPECT_EQ(provider->registeredNames(),
            (std::vector<std::string>{"BusService", "LocalFileService", "ScheduleService", "WebRequestService",
                                      "RemoteApiService", "DeepLinkService", "SDKService", "ResourceService",
                                      "ImageService", "ThumbnailImageCacheService", "DataService",
                                      "ResolutionService", "PopupService", "ConditionService", "LogService",
                                      "AdService", "TexturePrestoreService", "HighlightTextureService",
                                      "NewChannelService", "ActivityService", "RewardService"}));
  ASSERT_TRUE(core::Boot::complete().IsDone());
  EXPECT_TRUE(core::Boot::complete().Result());
  EXPECT_TRUE(core::Framework::serviceProvider()->ServiceReady<core::RewardService>().IsDone());

  // First start: no DailyGameStartup, the streak starts at 1, the attribution arrives.
  std::vector<std::string> expected{"LaunchPageDisplay", "SDKInitFinish", "AppStart", "ContinuousLogin",
                                    "CanApplySchemeParams", "State_OpenedGame", "AdAttrib"};
  // The complete list is compared, so an additional message fails the test as well as a lost or
  // reordered one.
  EXPECT_EQ(tap->names, expected);
  EXPECT_EQ(tap->loginDay, 1);
  // The flag is set on a first start too, although no DailyGameStartup message goes out then.
  EXPECT_TRUE(booter.isDailyGameSetup);
  EXPECT_TRUE(core::Boot::isFirstBoot());
  EXPECT_EQ(engine::Prefs::Get().GetInt("firstBoot"), 1);
  // Stored as month/day/year. This date marks the start of the streak, not of the installation:
  // the login-day test below sees it move to 03/13/2024 after a break.
  EXPECT_EQ(engine::Prefs::Get().GetString("FIRST_LOGIN_DATE"), "03/10/2024");
  EXPECT_EQ(engine::Prefs::Get().GetString("LAST_LOGIN_DATE"), "03/10/2024");
  EXPECT_TRUE(booter.openingView->hidden);
  EXPECT_TRUE(core::JavaUtil::splashHidden);
  EXPECT_EQ(engine::Device::Get().targetFrameRate, 60);
  EXPECT_NE(player->scene().Find("NewUserGameTimer"), nullptr) << "a new user gets the play timer";

  for (const char* line : {"Start boot await", "Boot await finished", "SDK init finish !!", "Load Finish !!",
                           "Confirm Start !!", "【BusMessage】State_OpenedGame"})
    EXPECT_TRUE(log.Contains(line)) << line;

  // The local files live under the data directory.
  auto* files = core::Framework::GetService<core::LocalFileService>();
  EXPECT_EQ(files->saveRoot(), std::filesystem::absolute(dataDir).lexically_normal().generic_string() + "/saved");
  EXPECT_TRUE(std::filesystem::is_directory(files->cacheRoot()));
}

// The starts build on each other through the stored dates, so their order matters: day 10 twice,
// then 11, 13 and 14 March.
TEST_F(BootTest, LoginDaysAcrossStarts) {
  Run();
  // Same day again: no DailyGameStartup, the same day number.
  Restart();
  // A pointer, because each restart ends the player the booter belongs to; it must be set again
  // from the next Run before it is used.
  auto* booter = &Run();
  EXPECT_FALSE(tap->Saw("DailyGameStartup"));
  EXPECT_FALSE(booter->isDailyGameSetup);
  EXPECT_EQ(tap->loginDay, 1);
  EXPECT_FALSE(tap->Saw("AdAttrib")) << "the attribution poll runs on the first start only";

  // The next day: a daily start, the streak goes on.
  Restart();
  // The clock moves after the old run has ended and before the new one begins, so neither run sees
  // the date change while it is going.
  SetDay(2024, 3, 11);
  booter = &Run();
  EXPECT_TRUE(tap->Saw("DailyGameStartup"));
  EXPECT_TRUE(booter->isDailyGameSetup);
  EXPECT_EQ(tap->loginDay, 2);

  // Two days later: the streak breaks and starts again today.
  Restart();
  // The last login was on 11 March, so 12 March is missing and the streak ends.
  SetDay(2024, 3, 13);
  Run();
  EXPECT_TRUE(tap->Saw("ContinuousLoginBreak"));
  // The break message takes the place of ContinuousLogin, so loginDay is not filled in by this
  // start.
  EXPECT_FALSE(tap->Saw("ContinuousLogin"));
  EXPECT_EQ(engine::Prefs::Get().GetString("FIRST_LOGIN_DATE"), "03/13/2024");
  Restart();
  SetDay(2024, 3, 14);
  Run();
  // Counted from the new first day: 13 March is day 1, so 14 March is day 2.
  EXPECT_EQ(tap->loginDay, 2);
}

TEST_F(BootTest, AFailingLoadIsReportedAndTheAppStillOpens) {
  core::LaunchDataModel::loadJobOverride = [] {
    // The task has already failed when it is returned, so the start-up meets the error at the
    // point where it waits for the load.
    return engine::Task<>::FromException(std::make_exception_ptr(std::runtime_error("no network")));
  };
  engine::LogCapture log;
  Run();
  EXPECT_EQ(tap->failedStages, (std::vector<std::string>{"start_game_webRequest"}));
  EXPECT_EQ(tap->toasts, (std::vector<int>{12}));
  EXPECT_TRUE(log.Contains("GameStartFailed ==> start_game_webRequest"));
  EXPECT_TRUE(log.Contains("no network"));
  for (const char* name : {"SDKInitFinish", "AppStart", "CanApplySchemeParams", "State_OpenedGame"})
    EXPECT_TRUE(tap->Saw(name)) << name;
  // A failed load still lets the start-up complete, unlike the failed confirmation in the next
  // test.
  EXPECT_TRUE(core::Boot::complete().IsDone());
}

TEST_F(BootTest, AThrowingConfirmationStepSkipsTheRestOfItButNotTheOpening) {
  // The hook throws inside the confirmation step. What that step would have done afterwards is
  // lost, while the opening that follows it still runs.
  core::ActivityService::initActivityHook = [] { throw std::runtime_error("activity broke"); };
  auto& booter = Run();
  EXPECT_EQ(tap->failedStages, (std::vector<std::string>{"start_game_confirm"}));
  EXPECT_FALSE(core::Boot::complete().IsDone()) << "the start-up never confirmed";
  EXPECT_FALSE(tap->Saw("CanApplySchemeParams"));
  // The login dates are not stored when the confirmation fails, so this start does not count as a
  // login day.
  EXPECT_FALSE(engine::Prefs::Get().HasKey("LAST_LOGIN_DATE"));
  EXPECT_TRUE(tap->Saw("State_OpenedGame"));
  EXPECT_TRUE(booter.openingView->hidden) << "the app still opens";
  // The services keep working after the failure.
  auto* schedule = core::Framework::GetService<core::ScheduleService>();
  int ticks = 0;
  schedule->Schedule([&] { ++ticks; });
  player->StepFrames(2);
  // A scheduled callback runs once per frame, so two frames give two ticks.
  EXPECT_EQ(ticks, 2);
}

TEST_F(BootTest, MissingDeployConfigurationStopsTheStartUp) {
  // Only the theme list ships: the deploy configuration is missing.
  auto resources = dataDir / "resources-without-deploy";
  std::filesystem::create_directories(resources);
  // Copied while the old root is still set, because the source path is taken from it; SetRoot
  // comes afterwards.
  std::filesystem::copy_file(engine::Resources::Get().root() / "ThemeConfigList.json", resources / "ThemeConfigList.json");
  engine::Resources::Get().SetRoot(resources);
  // Without this, a configuration cached by an earlier load could still be found although its file
  // is not under the new root.
  engine::Resources::Get().ClearCache();
  engine::LogCapture log;
  Run(20);
  // The start-up stopped before there was a provider, so everything that waits for the framework
  // keeps waiting.
  EXPECT_EQ(core::Framework::serviceProvider(), nullptr);
  EXPECT_FALSE(core::Boot::frameworkReady().IsDone());
  EXPECT_TRUE(log.Contains("Unhandled exception in an asynchronous routine"));
  EXPECT_TRUE(log.Contains("Load Theme !!")) << "the theme step ran; the deploy configuration stopped it";
}

TEST_F(BootTest, ASecondStartIsRefusedAndLeavesTheFirstAlone) {
  // After a single frame the first start is still under way, which is the state in which a second
  // one must be refused.
  auto& booter = Run(1);
  // Remembered so that the check below can show that the refused start did not touch the state of
  // the first.
  bool firstBoot = core::Boot::isFirstBoot();
  auto again = core::Boot::Start(booter);
  // The refusal comes back as a failed task; Start itself does not throw, and the exception
  // appears when the result is read.
  EXPECT_TRUE(again.IsFaulted());
  EXPECT_THROW(again.Result(), core::InitInProgressException);
  EXPECT_EQ(core::Boot::isFirstBoot(), firstBoot);
  // The first start then runs on to its normal end.
  player->StepFrames(300);
  EXPECT_TRUE(core::Boot::complete().IsDone());
}

TEST_F(BootTest, LogHandlerPassesErrorsOnAsWarningsAndAssertionsAsMessages) {
  // One frame is enough for the start-up to put its log handler in place.
  Run(1);
  engine::LogCapture log;
  engine::LogError("disk is on fire");
  engine::Logger::Get().Log(engine::LogType::Assert, "an assertion");
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "disk is on fire"));
  EXPECT_TRUE(log.Contains(engine::LogType::Log, "an assertion"));
}

TEST_F(BootTest, ResumeAfterAnAdvertAsksForNoInterstitial) {
  Run();
  auto* ads = core::Framework::GetService<core::AdService>();
  player->Pause(true);
  // Set between pause and resume, as when an advert covers the app and sends it to the background.
  ads->adInProgress = true;
  player->Pause(false);
  // The resume uses the flag up. The next pause and resume therefore count as the player's own and
  // ask for one interstitial.
  EXPECT_FALSE(ads->adInProgress);
  EXPECT_TRUE(ads->shownRequests.empty());
  player->Pause(true);
  player->Pause(false);
  ASSERT_EQ(ads->shownRequests.size(), 1u);
  EXPECT_EQ(ads->shownRequests[0].kind, core::AdService::VideoAdKind::ResumeGame);
  EXPECT_TRUE(tap->Saw("ApplicationPaused"));
}

namespace {

// Scripted answers for the featured-collection fetch.
class ScriptedWeb : public core::BootWebClient {
 public:
  // Answers by address: the pop-up path gets the scripted body at once, and any other address is
  // taken for the image. Each request is recorded before it is answered, so a held one shows in
  // urls too.
  engine::Task<core::BootWebResponse> Get(core::BootWebRequest request) override {
    urls.push_back(request.url);
    headers.push_back(request.headers);
    core::BootWebResponse response;
    if (request.url.find("/brindlemere/pop_ups/") != std::string::npos) {
      response.body = popupBody;
    } else {
      // A held image answer keeps the fetch waiting until the test releases it.
      if (imageGate) return imageGate->GetTask();
      response.body = "image-bytes";
    }
    return engine::FromResult(response);
  }
  // The bytes themselves serve as the texture, since the tests only need to know whether there is
  // one; nullopt plays a failed decode.
  std::optional<std::any> LoadTexture(const std::string& bytes, int, int) override {
    if (!decodes) return std::nullopt;
    return std::any(bytes);
  }
  std::string popupBody;
  bool decodes = true;
  std::optional<engine::CompletionSource<core::BootWebResponse>> imageGate;
  std::vector<std::string> urls;
  // One entry per request, with the pairs in the order they were sent.
  std::vector<std::vector<std::pair<std::string, std::string>>> headers;
};

}  // namespace

TEST_F(BootTest, FeaturedPopupFetchesOnlyWebImagesAndNeedsADecodableOne) {
  struct Case {
    std::string image;
    bool decodes;
    // Counts the pop-up request as well: 2 means the image was fetched, 1 that its address was
    // turned down before any request for it.
    std::size_t requests;
    bool presenterInitialised;
  };
  for (const Case& c : {Case{"https://127.0.0.1/pop/1.png", true, 2, true},
                        Case{"file:///etc/passwd", true, 1, false},
                        Case{"https://127.0.0.1/pop/1.png", false, 2, false}, Case{"", true, 1, false}}) {
    Restart();
    auto web = std::make_shared<ScriptedWeb>();
    // The address is put into the JSON without escaping, so a case must not contain quotes or
    // backslashes.
    web->popupBody = R"({"pop_data":{"image":")" + c.image + R"(","url":"theme-1","show_count":1}})";
    web->decodes = c.decodes;
    engine::LogCapture log;
    attach = tap->Attach();
    // Run cannot be used here, because the scripted web client has to be passed in when the booter
    // is installed.
    auto& booter = core::InstallBooter(player->scene(), web);
    player->StepFrames(5);
    EXPECT_EQ(web->urls.size(), c.requests) << c.image;
    EXPECT_EQ(web->urls[0], "https://127.0.0.1:8443/brindlemere/pop_ups/");
    // The presenter needs a decoded image: the failed decode makes the same two requests as the
    // good case but leaves it uninitialised.
    EXPECT_EQ(booter.UIPaySpecialPresenter_->initialised, c.presenterInitialised) << c.image;
    EXPECT_TRUE(log.Contains("[Booter] PaySpecial Data:"));
    if (!c.decodes) {
      EXPECT_TRUE(log.Contains("[Booter] PaySpecial images:decode failed"));
    }
  }
}

TEST_F(BootTest, FeaturedPopupSkipsAPresenterDestroyedWhileTheImageLoads) {
  auto web = std::make_shared<ScriptedWeb>();
  web->popupBody = R"({"pop_data":{"image":"https://127.0.0.1/pop/1.png","url":"theme-1","show_count":1}})";
  // An engaged gate holds back the image answer; the pop-up data still arrives at once.
  web->imageGate.emplace();
  attach = tap->Attach();
  auto& booter = core::InstallBooter(player->scene(), web);
  player->StepFrames(5);
  ASSERT_EQ(web->urls.size(), 2u) << "the fetch waits for its image";
  // Destroyed while the fetch is suspended. The object is freed at the next frame, so the fetch
  // resumes with no presenter behind its reference.
  booter.UIPaySpecialPresenter_->sceneObject().Destroy();
  player->StepFrames(1);  // the presenter is freed
  core::BootWebResponse image;
  image.body = "image-bytes";
  // Releases the image only now, and the two frames after it give the fetch time to go on and find
  // the presenter gone.
  web->imageGate->TrySetResult(image);
  player->StepFrames(2);
  EXPECT_FALSE(booter.UIPaySpecialPresenter_) << "the reference knows its presenter is gone";
}

TEST_F(BootTest, ThePopupRequestSendsTheContentRequestsClientHeaders) {
  // The popup once sent "android" and the interface language ("zh") where the
  // content requests send "Android" and the system language's code.
  struct Case {
    engine::RuntimePlatform platform;
    engine::SystemLanguage language;
    const char* os;
    const char* code;
  };
  for (const Case& c : {Case{engine::RuntimePlatform::Android, engine::SystemLanguage::ChineseSimplified, "Android",
                             "ZH_HANS"},
                        Case{engine::RuntimePlatform::IPhonePlayer, engine::SystemLanguage::Finnish, "iOS", "FU"}}) {
    Restart();
    engine::Device::Get().platform = c.platform;
    engine::Localization::Get().SetSystemLanguageForTest(c.language);
    auto web = std::make_shared<ScriptedWeb>();
    // A body without pop-up data names no image, so there is exactly one request whose headers can
    // be checked.
    web->popupBody = "{}";
    attach = tap->Attach();
    core::InstallBooter(player->scene(), web);
    player->StepFrames(5);
    ASSERT_EQ(web->headers.size(), 1u);
    // The map serves the lookups by name. It sorts its keys, so the order of sending is checked
    // through the separate list of names.
    std::map<std::string, std::string> sent(web->headers[0].begin(), web->headers[0].end());
    std::vector<std::string> names;
    for (const auto& header : web->headers[0]) names.push_back(header.first);
    EXPECT_EQ(names, (std::vector<std::string>{"x-client-version", "x-user-taid", "x-client-os", "x-client-timestamp",
                                               "x-client-language", "x-client-country", "x-client-zone"}));
    EXPECT_EQ(sent["x-client-os"], c.os);
    EXPECT_EQ(sent["x-client-language"], c.code);
    // The values are compared with those the shared function gives now, so the pop-up request
    // cannot drift away from it unnoticed.
    for (const auto& [name, value] : core::ClientHeaders()) {
      if (name == "x-client-timestamp") continue;  // read a moment apart
      EXPECT_EQ(sent[name], value) << name;
    }
  }
  // Platform and language are settings of the whole process, so they are put back for the tests
  // that follow.
  engine::Device::Get().platform = engine::RuntimePlatform::LinuxPlayer;
  engine::Localization::Get().SetSystemLanguageForTest(engine::SystemLanguage::English);
}
