// Configuration: remote switches over the in-app defaults (bad values
// included), the preference switches, the newbie protection and the deploy
// configuration's settings; render specifics per canvas kind.

#include <cstdlib>

#include "CoreTestSupport.h"
#include "core/BusService.h"
#include "core/DeployConfig.h"
#include "core/GlobalConfig.h"
#include "core/ImageRenderSpecific.h"
#include "core/Messages.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"

namespace {

// Feeds remote texts, stored preferences, bus messages and JSON into the configuration classes and
// compares the resulting fields with what is expected. ApplyRemote takes pairs of key and text; a
// text that does not convert leaves its field as it was and logs a warning naming the key. Some
// remote values go on into the preferences, from which getters such as push_Open read them back,
// so those outlive the config object. The newbie protection also depends on a static flag shared
// by all configs in the process, which is why it is cleared before each test.
class ConfigTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    coretest::CoreTest::SetUp();
    core::GlobalConfig::NewbieProtected::launchRecorded = false;
  }
};

}  // namespace

TEST_F(ConfigTest, IntegersOutOfRangeDoNotConvert) {
  // As remote texts and inside remote records alike; the largest unsigned 64-bit value once read as -1.
  struct Case {
    const char* number;
    std::optional<int32_t> value;
  };
  // The cases sit on both sides of the 32-bit limits, plus values that overflow 64 bits. The
  // minimum is written as -2147483647 - 1 because 2147483648 does not fit an int before the minus
  // applies.
  const Case cases[] = {
      {"18446744073709551615", std::nullopt}, {"9223372036854775808", std::nullopt},
      {"-9223372036854775809", std::nullopt}, {"4294967295", std::nullopt},
      {"2147483648", std::nullopt},           {"-2147483649", std::nullopt},
      {"2147483647", 2147483647},             {"-2147483648", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    // A new config for each case, so a refused number is compared with the default of 60 and not
    // with the previous case's value.
    core::GlobalConfig config;
    engine::LogCapture log;
    config.ApplyRemote({{"is_time", c.number}});
    EXPECT_EQ(config.interstitialCooldownSeconds, c.value.value_or(60)) << c.number;
    EXPECT_EQ(log.Contains(engine::LogType::Warning, "is_time"), !c.value) << c.number;

    core::Remote_RetainShow record;
    // The number is spliced in as bare JSON after a valid open. Storing fields one by one while
    // reading would already have set open to 0 when rate is refused; the record must still show 1
    // and 5.
    EXPECT_EQ(core::ReadRecord(std::string(R"({"open": 0, "rate": )") + c.number + "}", record), c.value.has_value())
        << c.number;
    EXPECT_EQ(record.rate, c.value.value_or(5)) << c.number;
    EXPECT_EQ(record.open, c.value ? 0 : 1) << "a refused record changes no field: " << c.number;
  }
}

TEST_F(ConfigTest, RemoteValuesApplyOverDefaultsAndBadValuesLeaveTheirFieldsAlone) {
  core::GlobalConfig config;
  EXPECT_EQ(config.interstitialCooldownSeconds, 60);
  EXPECT_EQ(config.scoringGuide.first_way, "finish");
  EXPECT_EQ(config.defaultHighlight.scale, 100);

  engine::LogCapture log;
  std::optional<core::Remote_DefaultHighlight> handed;
  config.ApplyRemote(
      {
          {"is_time", "90"},
          {"is_quitcolor_cd_open", "0"},
          {"is_sleep_open", "0"},
          {"is_sleep_time", "abc"},                         // not a number
          {"Initialize_Props_Number_Bulb", "4294967296"},  // beyond 32 bits
          {"is_longpresscolor_open", "false"},
          {"loading_gradient_open", "maybe"},              // not a boolean
          {"exceed_d0_iaa", "0.25"},
          {"navigation_bar_skin", "helloween"},
          {"scoring_guide", R"({"open": 1, "first_time": 3, "next_way": "finish"})"},  // missing keys keep defaults
          {"hint2_state", R"({"way": "two"})"},                                          // wrong kind
          {"gift_show", "{not json"},
          {"daily_reddot_show", "0"},
          {"push_open", R"({"afternoon":0,"evening":1})"},
          {"is_replace_rv", R"({"nofill_open":1,"value_open":1})"},
          {"ui_theme", "Harlowen"},
      },
      [&](const core::Remote_DefaultHighlight& h) { handed = h; });

  EXPECT_EQ(config.interstitialCooldownSeconds, 90);
  // The sense is inverted: "0" for the key makes this true, and the "1" applied further down makes
  // it false.
  EXPECT_TRUE(config.exitInterstitialIgnoresCooldown);
  EXPECT_FALSE(config.resumeInterstitialOpen);
  EXPECT_EQ(config.resumeInterstitialMinSeconds, 60);
  // 4294967296 is 2 to the power of 32, so cutting it down to 32 bits would give 0; the default of
  // 2 shows it was refused.
  EXPECT_EQ(config.initialHints, 2);
  EXPECT_FALSE(config.longPressSwitchOpen);
  EXPECT_FALSE(config.loadingGradientOpen);
  EXPECT_FLOAT_EQ(config.Day0RevenueReportThreshold, 0.25f);
  // The skin name is turned into a theme number that is kept both in the field and in the
  // preferences; "winter" below brings the stored number back to 0.
  EXPECT_EQ(config.viewTheme, 1);
  EXPECT_EQ(engine::Prefs::Get().GetInt("VIEW_THEME"), 1);
  EXPECT_EQ(config.scoringGuide.first_time, 3);
  EXPECT_EQ(config.scoringGuide.next_way, "finish");
  // The JSON has no first_way, so the default stays while first_time and next_way are replaced.
  EXPECT_EQ(config.scoringGuide.first_way, "finish");
  EXPECT_EQ(config.doubleHintState.way, 2);
  EXPECT_EQ(config.giftShow.rate, 60);
  EXPECT_EQ(config.remote_DailyReddotShow(), 0);
  EXPECT_EQ(config.push_Open().afternoon, 0);
  EXPECT_EQ(config.isReplaceRv().nofill_open, 1);
  EXPECT_EQ(engine::Prefs::Get().GetString("ui_theme"), "Harlowen");
  // The values above hold no highlight entry, yet the callback is still called.
  ASSERT_TRUE(handed.has_value());
  for (const char* key : {"is_sleep_time", "Initialize_Props_Number_Bulb", "loading_gradient_open", "hint2_state",
                          "gift_show"})
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, key)) << key;
  EXPECT_TRUE(log.Contains("【Rating】"));

  config.ApplyRemote({{"is_quitcolor_cd_open", "1"}, {"navigation_bar_skin", "winter"}});
  EXPECT_FALSE(config.exitInterstitialIgnoresCooldown);
  EXPECT_EQ(engine::Prefs::Get().GetInt("VIEW_THEME"), 0);
}

TEST_F(ConfigTest, PreferenceSwitchesReadTheirDefaultsAndSurviveDamage) {
  core::GlobalConfig config;
  EXPECT_EQ(config.remote_CollectionReddotShow(), 0);
  EXPECT_EQ(config.remote_DailyReddotShow(), 1);
  EXPECT_EQ(config.remote_FirstOpenForyouDays(), 15);
  EXPECT_EQ(config.isReplaceRv().value_open, 0);
  engine::Prefs::Get().SetString("push_open", "{broken");
  // Valid JSON but an array instead of an object, so it is treated like the broken text and the
  // defaults apply.
  engine::Prefs::Get().SetString("is_replace_rv", "[]");
  EXPECT_EQ(config.push_Open().evening, 1);
  EXPECT_EQ(config.isReplaceRv().nofill_open, 0);

  std::string guid = config.guid();
  // 32 hexadecimal digits and four hyphens.
  EXPECT_EQ(guid.size(), 36u);
  EXPECT_EQ(config.guid(), guid);
  core::GlobalConfig nextRun;
  EXPECT_EQ(nextRun.guid(), guid) << "kept across starts";

  EXPECT_FALSE(config.useNewWatchButton());
  engine::Prefs::Get().SetInt("USE_NEW_WATCH_BUTTON", 1);
  EXPECT_TRUE(config.useNewWatchButton());
  // With way at 2 the preference decides; with way at 1 the answer is false even though the
  // preference is still 1.
  config.doubleHintState.way = 1;
  EXPECT_FALSE(config.useNewWatchButton());
  EXPECT_TRUE(config.IsIgnoredEvents("ta_init_launchData"));
  EXPECT_FALSE(config.IsIgnoredEvents("ta_something_else"));
}

TEST_F(ConfigTest, NewbieProtectionEndsAtTheThirdStartOrAfterItsTimeAndOnlyOnTheFirstRun) {
  core::Framework::SetServiceProvider(std::make_unique<core::ServiceProvider>());
  auto bus = std::make_unique<core::BusService>();
  // Ownership moves to the service provider below, so this pointer is what the test sends through
  // afterwards.
  auto* busRaw = bus.get();
  bus->Init({});
  core::GlobalConfig config;
  core::Framework::serviceProvider()->RegisterService(std::move(bus));
  EXPECT_TRUE(static_cast<bool>(config.newbieProtected()));
  busRaw->SendMessage(core::LevelStart());
  busRaw->SendMessage(core::LevelStart());
  EXPECT_TRUE(static_cast<bool>(config.newbieProtected()));
  busRaw->SendMessage(core::LevelStart());
  EXPECT_FALSE(static_cast<bool>(config.newbieProtected()));

  config.ApplyRemote({{"is_safe_time", "2"}, {"is_safe_level", "5"}});
  EXPECT_TRUE(static_cast<bool>(config.newbieProtected())) << "a fresh protection after a fetch";
  // 122 frames, two more than 60 times the 2 given as is_safe_time. No level starts in between, so
  // the protection ends by time and not by count.
  player->StepFrames(60 * 2 + 2);
  EXPECT_TRUE(config.newbieProtected().expired);

  // Clearing the flag stands for a new process; the preferences stay as the first run left them,
  // so this start no longer counts as the first.
  core::GlobalConfig::NewbieProtected::launchRecorded = false;  // a second run on this device
  core::GlobalConfig secondRun;
  EXPECT_FALSE(static_cast<bool>(secondRun.newbieProtected()));
}

TEST_F(ConfigTest, DeployKeysComeFromSettingsNeverFromTheShippedResource) {
  engine::LogCapture log;
  ::setenv("BRINDLEMERE_ADJUST_KEY", "token-from-setting", 1);
  // The environment variable is set only around this call, so the shipped resource loaded below is
  // checked without it.
  auto config = core::DeployConfig::FromJson(
      {{"server", "https://content.example/"}, {"logEnabled", true}, {"keyPassword", "hunter2"}});
  ::unsetenv("BRINDLEMERE_ADJUST_KEY");
  // The trailing slash is removed.
  EXPECT_EQ(config.server, "https://content.example");
  EXPECT_TRUE(config.logEnabled);
  EXPECT_EQ(config.adjustKey, "token-from-setting");
  EXPECT_EQ(config.keyPassword, "") << "a password in the resource is not used";
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "keyPassword"));

  auto shipped = core::DeployConfigAsset::Load();
  ASSERT_TRUE(shipped.has_value());
  EXPECT_FALSE(shipped->configSet.release.server.empty());
  // Goes through the table of member pointers, so a key added there is checked without changing
  // this test.
  for (auto& k : core::DeployConfig::KeySettings)
    EXPECT_EQ(shipped->configSet.release.*(k.field), "") << k.jsonKey;
}

TEST_F(ConfigTest, RenderSpecificsPerCanvasKind) {
  auto normal = core::ImageRenderSpecific::BuildByStringType("normal");
  EXPECT_EQ(normal.canvasType, core::ImageRenderSpecific::CanvasType::Normal);
  EXPECT_EQ(normal.pdfSize, (core::ImageRenderSpecific::Size{4096, 4096}));
  EXPECT_EQ(normal.thumbnailSize, (core::ImageRenderSpecific::Size{512, 512}));
  EXPECT_FLOAT_EQ(normal.minZoomScale, 0.9f);

  auto wall = core::ImageRenderSpecific::BuildByStringType("wallpaper");
  EXPECT_FLOAT_EQ(wall.heightAspectRatio, 2.0185184f);
  EXPECT_EQ(wall.stencilSize, (core::ImageRenderSpecific::Size{1080, 2180}));
  EXPECT_FLOAT_EQ(wall.thumbnailSize[1], 512 * (2180.0f / 1080.0f));
  // 512 * 2180 / 1080 is about 1033.48, and the fraction is kept, so code that needs whole pixels
  // has to round for itself.
  EXPECT_NE(wall.thumbnailSize[1], std::floor(wall.thumbnailSize[1])) << "not a whole number of pixels";

  // The match is exact, including case. An unknown text also reports canvas type Normal, so only
  // IsAllZero tells it from a real "normal".
  for (const char* text : {"Wallpaper", "", "square"}) {
    auto none = core::ImageRenderSpecific::BuildByStringType(text);
    EXPECT_TRUE(none.IsAllZero()) << text;
    EXPECT_EQ(none.canvasType, core::ImageRenderSpecific::CanvasType::Normal);
  }
}
