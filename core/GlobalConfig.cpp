/*
 * Turns the text values of a remote fetch into typed settings and keeps those that must outlast
 * the process in the preferences. ApplyRemote looks up each key, converts its text with a helper
 * that yields no value on bad input, then writes a field or calls a preference setter. The first
 * run of the app is detected when a protection object is built; a detached task then ends that
 * protection by time, while bus messages end it by picture starts. A protection that is replaced
 * is retired, not deleted, because the bus and its task may still point to it.
 */
#include "core/GlobalConfig.h"

#include <cctype>
#include <optional>

#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Device.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace core {

namespace {

// The constructor copies these names into ignoredEvents, where IsIgnoredEvents looks for an exact,
// case-sensitive match.
const char* const kIgnoredEvents[] = {
    "ta_color_click", "ta_load_interstitial", "ta_iaa_revenue", "ta_ad_impression", "ta_ad_banner_show",
    "ta_pic_enlarge", "ta_imp_home_frame_flow", "ta_play_banner_show", "ta_imp_home_page", "ta_ad_interstitial_end",
    "ta_Ad_Impression_Revenue", "ta_total_ads_revenue_001", "ta_enterpic_network_status",
    "ta_imp_picture_loading_page", "ta_game_view_prepare_finish", "ta_game_texture_load_finish",
    "ta_game_operation_reload_finish", "ta_imp_picture_color_page", "ta_click_first_color", "ta_click_second_color",
    "ta_game_download_finish", "ta_game_pic_loading", "ta_color_press", "ta_init_FacebookSDK",
    "ta_init_thinkingAnalyticsSDK", "ta_init_googleSDK", "ta_init_adjustSDK", "ta_init_firebaseRemoteConfig",
    "ta_init_gamePlay", "ta_init_launchData", "ta_game_data_parse_finish", "ta_game_level_download_event",
    "ta_init_firebaseMessaging", "ta_download_home_photo_flow", "ta_game_back_click", "ta_game_ad_video_end",
    "ta_enterapp_network_status", "ta_game_sdk_finish", "ta_loading_first_open", "ta_game_remoteconfig_request_ok",
    "ta_ad_interstitial_click", "ta_click_first_picture", "ta_ani_show", "ta_imp_start_loading_page",
    "ta_ad_interstitial_enterpic_0", "ta_total_ads_revenue_005", "ta_init_advertisementSDK", "ta_login_user",
    "ta_game_ad_video_click", "ta_click_second_picture", "ta_retry_request", "ta_total_ads_revenue_01",
    "ta_ad_banner_click", "ta_retain_show", "ta_retain_click", "ta_enter_fail", "ta_pic_download", "ta_ani_click",
    "ta_app_crash", "ta_game_task_reward_get", "ad_attrib", "ta_game_2pic_start", "ta_achievement_pop_show",
    "ta_game_1pic_end", "ta_game_share_click", "ta_pic_share", "ta_game_3pic_start", "ta_game_4pic_start",
    "ta_game_2pic_end", "ta_game_5pic_start", "ta_game_6pic_start", "ta_game_1rv_end", "ta_game_7pic_start",
    "ta_game_3pic_end", "ta_first_game_1is_end", "ta_game_8pic_start", "ta_game_9pic_start", "ta_game_4pic_end",
    "ta_game_2rv_end", "ta_game_5pic_end", "ta_first_game_1show_ani", "ta_game_6pic_end", "ta_first_game_2is_end",
    "ta_retention_1", "ta_game_3rv_end", "ta_game_7pic_end", "ta_game_restart", "ta_retention_7", "ta_game_4rv_end",
    "ta_game_8pic_end", "ta_first_game_20_time", "ta_first_game_2prop_end", "ta_game_9pic_end", "ta_game_5rv_end",
    "ta_first_game_3is_end", "ta_game_6rv_end", "ta_first_game_25_time", "ta_first_game_1rv_end",
    "ta_setting_choose", "ta_game_7rv_end", "ta_game_8rv_end", "ta_setting_show", "ta_first_game_3prop_end",
    "ta_first_game_30_time", "ta_first_game_3pic_end", "ta_retention_14", "ta_first_game_5is_end", "ta_retention_3",
    "ta_first_game_4pic_end", "ta_first_game_1share", "ta_first_game_5pic_end", "ta_retention_30",
    "ta_first_game_3rv_end", "ta_first_game_1click_theme", "ta_first_game_1_favourite", "ta_highlight_show",
    "ta_first_game_1click_daily", "ta_second_game_5pic_end", "ta_first_game_7pic_end", "ta_first_game_6prop_end",
    "ta_second_game_4rv_end", "ta_first_game_5rv_end", "ta_second_game_6rv_end", "ta_first_game_10pic_end",
    "ta_third_game_7pic_end", "ta_user_push", "ta_game_continue",
};

engine::Prefs& P() { return engine::Prefs::Get(); }

// Accepts a whole number with optional white space around it: "42 " gives 42, while "42px", "1.5"
// and an empty text give no value.
std::optional<int32_t> ToInt(const std::string& text) {
  std::size_t used = 0;
  long long wide = 0;
  try {
    // stoll throws on text without digits and on numbers too big for long long; both end as "no
    // value" instead of leaving ApplyRemote halfway through its keys.
    wide = std::stoll(text, &used);
  } catch (...) {
    return std::nullopt;
  }
  while (used < text.size() && std::isspace(static_cast<unsigned char>(text[used]))) ++used;
  if (used != text.size()) return std::nullopt;
  // Parsing in the wide type first leaves the narrowing to 32 bits to CheckedNumber instead of a
  // plain cast.
  return engine::CheckedNumber<int32_t>(wide);
}

// Stricter than ToInt at the end of the text: stof skips leading white space, but a trailing blank
// leaves used short of the size, so "0.2 " gives no value.
std::optional<float> ToFloat(const std::string& text) {
  std::size_t used = 0;
  float value = 0;
  try {
    value = std::stof(text, &used);
  } catch (...) {
    return std::nullopt;
  }
  if (used != text.size()) return std::nullopt;
  return value;
}

// Takes the text by copy so that it can be lowered in place: "ON" becomes "on" and gives true.
// Empty text counts as false, and blanks are not trimmed, so " true" gives no value.
std::optional<bool> ToBool(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" || text == "on") return true;
  if (text == "0" || text == "false" || text == "f" || text == "no" || text == "n" || text == "off" || text.empty())
    return false;
  return std::nullopt;
}

// Tracks one protection: counts picture starts on the bus and expires it
// after its time. `alive` tells whether the object still exists.
engine::Task<> TrackNewbie(GlobalConfig::NewbieProtected* self, std::shared_ptr<bool> alive, int seconds) {
  // The wait for the bus comes first, so the protection time starts to run only once the bus
  // service is ready. Without a registry the subscription is skipped and the timer starts at once.
  if (auto* provider = Framework::serviceProvider()) {
    co_await provider->ServiceReady<BusService>();
    // self is a raw pointer and the object may be destroyed during a wait, so the shared flag is
    // checked after each co_await before self is touched.
    if (!*alive) co_return;
    if (auto* bus = Framework::GetService<BusService>()) bus->AddListener(*self);
  }
  // The delay needs a running frame loop; without one the task ends here and expired stays false,
  // which leaves picture starts as the only limit.
  if (!engine::FrameLoop::TryCurrent()) co_return;
  co_await engine::Delay(seconds * 1000);
  if (*alive) self->expired = true;
}

}  // namespace

GlobalConfig::NewbieProtected::NewbieProtected(int newbieProtectTime, int newbieProtectLevel) {
  // The statics make this check run once per process. A second protection, built by
  // ReplaceNewbieProtected in the same run, would otherwise find the key just written and take the
  // first run for a later one.
  if (!launchRecorded) {
    // The key must be read before it is written on the next line, or firstLaunch would be false on
    // every run.
    firstLaunch = !P().HasKey("GAME_LAUNCHED");
    P().SetInt("GAME_LAUNCHED", 1);
    launchRecorded = true;
  }
  // With level 2 the counter starts at 3: the first two picture starts leave 2 and 1, still
  // protected, and the third brings it to 0 and ends the protection.
  remainingStarts = newbieProtectLevel + 1;
  TrackNewbie(this, alive_, newbieProtectTime).Forget();
}

// Tells the tracking task, which holds its own share of this flag, to leave the object alone. The
// base class has a separate flag of the same name for the bus.
GlobalConfig::NewbieProtected::~NewbieProtected() { *alive_ = false; }

std::vector<HandlerTuple> GlobalConfig::NewbieProtected::GetInterested() {
  // The counter may drop below zero after the protection has ended; the test for "greater than 0"
  // makes that harmless.
  return {HandlerTuple{BusMessageTypes::LevelStart, [this](BusMessage&) { --remainingStarts; }}};
}

GlobalConfig::GlobalConfig() {
  for (auto* e : kIgnoredEvents) ignoredEvents.insert(e);
  // 180 seconds and level 2 are also the fallbacks in ApplyRemote, so change both places together.
  newbieProtected_ = std::make_unique<NewbieProtected>(180, 2);
}

GlobalConfig::~GlobalConfig() = default;

// The new object starts with a full counter and a new timer. A reference taken earlier from
// newbieProtected() stays valid but then shows the retired object, so fetch it again at each use.
void GlobalConfig::ReplaceNewbieProtected(int time, int level) {
  retired_.push_back(std::move(newbieProtected_));
  newbieProtected_ = std::make_unique<NewbieProtected>(time, level);
}

void GlobalConfig::LoadLocalViewTheme() {
  // Without a saved theme the field keeps its current value.
  if (P().HasKey("VIEW_THEME")) viewTheme = P().GetInt("VIEW_THEME");
}

void GlobalConfig::SetViewTheme(int32_t theme) {
  viewTheme = theme;
  P().SetInt("VIEW_THEME", theme);
}

// Looks in memory first, then in the preferences, and creates an identifier only when neither has
// one. Storing it at once is what keeps it the same on later starts.
std::string GlobalConfig::guid() {
  if (!guidCache.empty()) return guidCache;
  if (P().HasKey("GUID")) {
    guidCache = P().GetString("GUID");
  } else {
    guidCache = engine::Device::Get().NewGuid();
    P().SetString("GUID", guidCache);
  }
  return guidCache;
}

bool GlobalConfig::useNewWatchButton() {
  // Only the presence of the key counts, not its value. The result is worked out again on each
  // call because ApplyRemote can change doubleHintState.
  useNewWatchButtonCache = P().HasKey("USE_NEW_WATCH_BUTTON") && doubleHintState.way == 2;
  return useNewWatchButtonCache;
}

// These getters read the preferences on each call; the second argument is the in-app default used
// until a value has been stored. Note that the defaults differ: 1 for the daily red dot, 15 for
// the days, 0 for the others.
int GlobalConfig::remote_CollectionReddotShow() const { return P().GetInt("remote_CollectionReddotShow", 0); }
void GlobalConfig::set_remote_CollectionReddotShow(int v) { P().SetInt("remote_CollectionReddotShow", v); }
int GlobalConfig::remote_DailyReddotShow() const { return P().GetInt("remote_DailyReddotShow", 1); }
void GlobalConfig::set_remote_DailyReddotShow(int v) { P().SetInt("remote_DailyReddotShow", v); }
int GlobalConfig::remote_FirstOpenForyouDays() const { return P().GetInt("remote_FirstOpenForyouDays", 15); }
void GlobalConfig::set_remote_FirstOpenForyouDays(int v) { P().SetInt("remote_FirstOpenForyouDays", v); }
int GlobalConfig::new_badge_open() const { return P().GetInt("new_badge_open", 0); }
void GlobalConfig::set_new_badge_open(int v) { P().SetInt("new_badge_open", v); }
int GlobalConfig::black_line_open() const { return P().GetInt("black_line_open", 0); }
void GlobalConfig::set_black_line_open(int v) { P().SetInt("black_line_open", v); }
void GlobalConfig::set_release_server_api(int v) { P().SetInt("release_server_api", v); }

Push_Open GlobalConfig::push_Open() const {
  std::string text = P().GetString("push_open", "{\"afternoon\":1,\"evening\":1}");
  Push_Open record;
  // A failed read may have filled part of the record, so it is reset to the record's own defaults,
  // which are separate from the JSON fallback used when nothing is stored.
  if (!ReadRecord(text, record)) record = Push_Open{};
  engine::Log("[MobileNotification] valueStr:" + text + ", afternoon:" + std::to_string(record.afternoon) +
              ", evening:" + std::to_string(record.evening));
  return record;
}

void GlobalConfig::set_push_Open(const Push_Open& record) {
  std::string json = WriteRecord(record);
  engine::Log("[MobileNotification] 设置push_Open afternoon: " + std::to_string(record.afternoon) +
              ", evening: " + std::to_string(record.evening) + ", json:" + json + " ");
  P().SetString("push_open", json);
}

Remote_IsReplaceRv GlobalConfig::isReplaceRv() const {
  Remote_IsReplaceRv record;
  std::string text = P().GetString("is_replace_rv", "");
  if (text.empty() || !ReadRecord(text, record)) return Remote_IsReplaceRv{};
  return record;
}

void GlobalConfig::set_isReplaceRv(const Remote_IsReplaceRv& record) {
  P().SetString("is_replace_rv", WriteRecord(record));
}

void GlobalConfig::ApplyRemote(const RemoteValues& values,
                               const std::function<void(const Remote_DefaultHighlight&)>& onDefaultHighlight) {
  // The pointer refers into values, so it must not be kept beyond this call. A null result means
  // the key was not sent, and its setting is then left alone.
  auto find = [&](const char* key) -> const std::string* {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  };
  auto bad = [](const char* key, const std::string& text) {
    engine::LogWarning(std::string("[GlobalConfig] Remote value of \"") + key + "\" does not convert: " + text);
  };
  // Shared path for integer keys: an absent key does nothing, a bad text is logged, and only a
  // converted number reaches apply.
  auto intKey = [&](const char* key, auto&& apply) {
    if (auto* t = find(key)) {
      if (auto v = ToInt(*t)) apply(*v);
      else bad(key, *t);
    }
  };
  auto setInt = [&](const char* key, int32_t& field) { intKey(key, [&](int32_t v) { field = v; }); };
  // Exactly 1 switches on; "0" and "2" both switch off, while "abc" leaves the field as it was.
  auto isOne = [&](const char* key, bool& field) { intKey(key, [&](int32_t v) { field = v == 1; }); };
  auto boolKey = [&](const char* key, bool& field) {
    if (auto* t = find(key)) {
      if (auto v = ToBool(*t)) field = *v;
      else bad(key, *t);
    }
  };
  auto record = [&](const char* key, auto& field) {
    if (auto* t = find(key)) {
      if (!ReadRecord(*t, field)) bad(key, *t);
    }
  };

  // Newbie protection: a fresh object with the remote time and level.
  if (find("is_safe_time") || find("is_safe_level")) {
    // A key that is absent keeps its fallback, but one that is present and bad cancels the
    // replacement. For example, a time of "300" alone gives 300 seconds and level 2; adding a
    // level of "x" keeps the current protection.
    std::optional<int32_t> time = 180, level = 2;
    if (auto* t = find("is_safe_time")) {
      time = ToInt(*t);
      if (!time) bad("is_safe_time", *t);
    }
    if (auto* t = find("is_safe_level")) {
      level = ToInt(*t);
      if (!level) bad("is_safe_level", *t);
    }
    if (time && level) ReplaceNewbieProtected(*time, *level);
  }
  setInt("is_time", interstitialCooldownSeconds);
  // The sense is inverted: 0 makes the exit advert ignore the cooldown, any other number makes it
  // obey.
  intKey("is_quitcolor_cd_open", [&](int32_t v) { exitInterstitialIgnoresCooldown = v == 0; });
  isOne("is_sleep_open", resumeInterstitialOpen);
  setInt("is_sleep_time", resumeInterstitialMinSeconds);
  isOne("is_entercollection_open", enterCollectionInterstitialOpen);
  isOne("is_daily_first_open", dailyFirstInterstitialOpen);
  // This conversion cannot fail: any text other than "helloween" selects theme 0 and also
  // overwrites the saved theme.
  if (auto* t = find("navigation_bar_skin")) SetViewTheme(ViewThemeFromFirebase(*t));
  isOne("Props_Reward_Auto_Apply", propsRewardAutoApply);
  setInt("Initialize_Props_Number_Bulb", initialHints);
  setInt("Initialize_Props_Number_Bucket", initialBuckets);
  setInt("is_quitcolor_open", exitInterstitialOpen);
  setInt("is_entercolor_open", enterPictureInterstitialOpen);
  setInt("Twinkle_Animation_Start_Bulb", hintTipDelaySeconds);
  setInt("Twinkle_Animation_Times_Bulb", hintTipPulses);
  // The number is cast without a range check, so the field can hold a value that has no
  // enumerator.
  intKey("Twinkle_Animation_Happen_Bulb", [&](int32_t v) { hintTipResetTrigger = static_cast<TwinkleCDRestTrigger>(v); });
  setInt("bucket_filled_area", bucketFillCount);
  boolKey("is_longpresscolor_open", longPressSwitchOpen);
  boolKey("is_loadingtips_show", loadingTipsShow);
  boolKey("loading_gradient_open", loadingGradientOpen);
  if (find("shard_open")) {
    isOne("shard_open", shardOpen);
    // Logs the field after the conversion, so a bad text shows the previous setting.
    engine::Log(std::string("[SDKService]-CloudCtrl_ShardOpen:") + (shardOpen ? "True" : "False"));
  }
  isOne("pic_favorite", pictureFavouriteOpen);
  setInt("Twinkle_Animation_Limit_Bulb", hintTipLimit);
  if (auto* t = find("exceed_d0_iaa")) {
    if (auto v = ToFloat(*t)) {
      Day0RevenueReportThreshold = *v;
      engine::Log("globalConfig.Day0RevenueReportThreshold = " + std::to_string(*v));
    } else {
      bad("exceed_d0_iaa", *t);
    }
  }
  if (auto* t = find("scoring_guide")) {
    engine::Log("【Rating】" + *t);
    record("scoring_guide", scoringGuide);
  }
  record("finish_count", finishCount);
  record("coloring_effect", coloringEffect);
  record("hint2_state", doubleHintState);
  record("gift_show", giftShow);
  record("bucket_gift_show", bucketGiftShow);
  record("retain_show", retainShow);
  isOne("task_show", taskShow);
  record("default_highlight", defaultHighlight);
  record("which_testplace", whichTestPlace);
  // These keys go through setters because their values live in the preferences, not in fields; a
  // bad text leaves the stored number in place.
  intKey("collection_reddot_show", [&](int32_t v) { set_remote_CollectionReddotShow(v); });
  intKey("daily_reddot_show", [&](int32_t v) { set_remote_DailyReddotShow(v); });
  intKey("first_open_foryou_days", [&](int32_t v) { set_remote_FirstOpenForyouDays(v); });
  intKey("new_badge_open", [&](int32_t v) { set_new_badge_open(v); });
  intKey("black_line_open", [&](int32_t v) { set_black_line_open(v); });
  if (auto* t = find("push_open")) {
    // Read into a local record first, so that text which does not parse never replaces the stored
    // setting.
    Push_Open push;
    if (ReadRecord(*t, push)) set_push_Open(push);
    else bad("push_open", *t);
  }
  if (auto* t = find("is_replace_rv")) {
    Remote_IsReplaceRv rv;
    // The remote text is kept as it comes once it reads as the record.
    if (ReadRecord(*t, rv)) P().SetString("is_replace_rv", *t);
    else bad("is_replace_rv", *t);
  }
  // Must follow the default_highlight record above so that the callback gets the new values. It
  // also runs when that key was absent, with the current record; the test covers the empty default
  // argument.
  if (onDefaultHighlight) onDefaultHighlight(defaultHighlight);
  if (auto* t = find("ui_theme")) P().SetString("ui_theme", *t);
}

}  // namespace core
