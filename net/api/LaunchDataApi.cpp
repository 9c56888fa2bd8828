/*
 * Builds the launch-data query and turns the JSON answer into one LaunchData record. The
 * constructor fixes the new-report flag, Run stores the version, and the base class then calls
 * AddParameter for the address and Convert on a worker thread. Convert reads sections through
 * Required and Element, which throw on absent data; the base class catches that and gives the
 * caller an empty result, so one bad mandatory section discards the whole answer.
 */
#include "net/api/LaunchDataApi.h"

#include <map>
#include <stdexcept>

#include "core/Utils.h"
#include "net/api/LevelListApi.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Prefs.h"

namespace net {

namespace {

// Returns a reference into the record, so the result is valid only while the record lives. An
// empty array passes; only an absent one throws.
template <class R>
const std::vector<std::optional<R>>& Required(const JsonRecordArray<R>& array, const char* name) {
  if (!array) throw std::runtime_error(std::string("the launch data has no ") + name);
  return *array;
}

// `name` only labels the error text, which the base class logs when it catches the exception.
template <class R>
const R& Element(const std::optional<R>& element, const char* name) {
  if (!element) throw std::runtime_error(std::string("the launch data holds a null element in ") + name);
  return *element;
}

}  // namespace

LaunchDataApi::LaunchDataApi(std::string domain, std::string project, std::string path)
    : ApiInfo(std::move(domain), std::move(project), std::move(path)) {
  auto& prefs = engine::Prefs::Get();
  // The stored date must be read before it is overwritten below. The first object built on a day
  // gets true, and a second one built that same day gets false, whether or not a request was ever
  // sent.
  if (!prefs.HasKey("RANDOM_FILL_REQUEST_DATE")) {
    newReport = true;
  } else {
    // The whole date counts: the same day of another year is another day.
    auto stored = core::Utils::StringToDateTime(prefs.GetString("RANDOM_FILL_REQUEST_DATE"));
    auto today = engine::DateTime::Now();
    newReport = stored.Year() != today.Year() || stored.Month() != today.Month() || stored.Day() != today.Day();
  }
  prefs.SetString("RANDOM_FILL_REQUEST_DATE", core::Utils::DateTimeNowToString());
}

engine::Task<LaunchDataApi::Result> LaunchDataApi::Run(std::string packageVersion) {
  // Stored before the base call because AddParameter reads it while the address is being built.
  version = std::move(packageVersion);
  return ApiInfo::Run();
}

std::string LaunchDataApi::AddParameter(const std::string& address) {
  // `date` is Unix time in whole seconds: 1700000000123 ms is sent as 1700000000.
  return address + "?version=" + version + "&newreport=" + (newReport ? "true" : "false") +
         "&language=" + core::Utils::GetLanguageString() +
         "&date=" + std::to_string(engine::DateTime::UtcNow().ToUnixMillis() / 1000);
}

std::optional<std::string> LaunchDataApi::GetActivityImageAddress(
    const std::vector<std::optional<ExplainRadio>>& explainRadios) {
  // The first non-null entry of type 1 wins, even when its data is empty. Null entries are skipped
  // here, whereas Element would reject the answer.
  for (const auto& e : explainRadios)
    if (e && e->type == 1) return e->data;
  return std::nullopt;
}

int32_t LaunchDataApi::GetCondition(const std::optional<std::string>& condition) {
  if (condition && *condition == "点击") return 2;
  return 1;  // "完成" and anything else
}

// Needs an exact match; a null or unknown name counts as hints. Achievements spell the bucket
// differently and have their own mapping below.
data::ItemType LaunchDataApi::GetItemType(const std::optional<std::string>& props) {
  if (props && *props == "油漆桶") return data::ItemType::Buckets;
  return data::ItemType::Hints;
}

data::ItemType LaunchDataApi::AchievementGetRewardItemType(const std::optional<std::string>& name) {
  if (name && *name == "bucket") return data::ItemType::Buckets;
  return data::ItemType::Hints;
}

// Rows with the same condition, count and scope become one activity with several reward items. Two
// Click rows with count 3 and scope 1 under theme "7" share the key "7Click-3-1", so the second
// only adds its item. Activities keep the order in which their keys first appear.
std::vector<GameActivity> LaunchDataApi::GetGameActivity(const std::string& themeID,
                                                         const std::vector<std::optional<PropsRadio>>& propsRadios) {
  std::vector<GameActivity> activities;
  // Holds indexes rather than pointers, since push_back may move the activities.
  std::map<std::string, std::size_t> byKey;
  for (const auto& slot : propsRadios) {
    const PropsRadio& p = Element(slot, "props_radio");
    const int32_t condition = GetCondition(p.imge_term);
    const char* conditionName = condition == 2 ? "Click" : "Complete";
    const std::string key =
        themeID + conditionName + "-" + std::to_string(p.term_count) + "-" + std::to_string(p.term_scope);
    RewardItem item{GetItemType(p.props_type), p.props_count};
    if (auto it = byKey.find(key); it != byKey.end()) {
      activities[it->second].reward.items.push_back(item);
      continue;
    }
    GameActivity activity;
    activity.themeID = themeID;
    activity.condition = condition;
    activity.target = p.term_count;
    activity.levelSuperscript = LevelListApi::convertSuperscriptType(p.term_scope);
    activity.reward = GameReward{condition == 1 || condition == 2 ? "Congratulations on winning" : "", 1, {item}};
    byKey[key] = activities.size();
    activities.push_back(std::move(activity));
  }
  return activities;
}

LaunchDataApi::Result LaunchDataApi::Convert(const JsonRecordArray<RequestResultType>& apiResultArray) {
  // Only the first element of the answer is read.
  if (!apiResultArray || apiResultArray->empty()) throw std::runtime_error("the launch data answer is empty");
  const RequestResultType& r = Element((*apiResultArray)[0], "the answer");
  LaunchData out;
  out.gdpr = r.gdpr;
  for (const auto& slot : Required(r.banner_data, "banner_data")) {
    const auto& b = Element(slot, "banner_data");
    out.banners.push_back(Banner{std::to_string(b.id), b.url, b.image, b.language_image, b.type});
  }
  for (const auto& slot : Required(r.category_data, "category_data")) {
    const auto& c = Element(slot, "category_data");
    out.categorys.push_back(Category{c.category_id, c.name, c.language_name});
  }
  for (const auto& slot : Required(r.collection_data, "collection_data")) {
    const auto& c = Element(slot, "collection_data");
    const auto& explain = Required(c.explain_radio, "explain_radio");
    const auto& props = Required(c.props_radio, "props_radio");
    Theme theme;
    theme.id = c.special_id;
    theme.name = c.name;
    theme.description = c.description;
    theme.thumbnail = c.thumbnail;
    theme.backgroundImage = c.background_image;
    theme.languageName = c.language_name;
    theme.languageDescription = c.language_description;
    theme.languageThumbnail = c.language_thumbnail;
    // Depends on the explain list alone, so it can be true while the theme has no image address or
    // activities.
    theme.hasActivity = !explain.empty();
    theme.activityImageAddress = GetActivityImageAddress(explain);
    theme.activities = GetGameActivity(c.special_id.value_or(""), props);
    out.themes.push_back(std::move(theme));
  }
  std::vector<std::optional<std::string>> rewardImages;
  // Optional, unlike the sections around it. A null slot still adds an empty entry, so the
  // addresses keep the server's positions.
  if (r.term_data)
    for (const auto& slot : *r.term_data) rewardImages.push_back(slot ? slot->data : std::nullopt);
  const auto& channel = Required(r.new_channel, "new_channel");
  // An empty channel array is accepted and leaves randomFills untouched, but a first channel
  // without a list fails the whole answer.
  if (!channel.empty()) {
    const auto& first = Element(channel[0], "new_channel");
    if (!first.newlist) throw std::runtime_error("the new-picture channel has no list");
    out.randomFills = NewChannel{*first.newlist};
  }
  for (const auto& slot : Required(r.achievement, "achievement")) {
    const auto& a = Element(slot, "achievement");
    AchievementRemoteData data;
    data.type = a.type;
    // An achievement without a task list is kept, with no tasks.
    if (a.task)
      for (const auto& t : *a.task) {
        const auto& task = Element(t, "task");
        data.tasks.push_back(AchievementTasks{task.condition_int,
                                              AchievementReward{AchievementGetRewardItemType(task.reward_type),
                                                                task.reward_int}});
      }
    out.achievements.push_back(std::move(data));
  }
  for (const auto& slot : Required(r.highlight, "highlight")) {
    const auto& h = Element(slot, "highlight");
    // Every style is drawn in the app's own two colours, whatever the server says.
    out.highlights.push_back(HighlightRemoteData{h.name, h.style, "#7d8eb9", "#bfcde7", h.size, h.scale});
  }
  // Assigned last, so a conversion that throws leaves the previous addresses in place. This runs
  // on the worker thread; read the member only once the call's result has arrived.
  levelRewardImageAddresses = std::move(rewardImages);
  return out;
}

}  // namespace net
