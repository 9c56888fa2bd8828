#pragma once
// What the content server's launch data tells the app about everything around
// the pictures: library banners, category tabs, collections with their
// activities, the new-picture channel's candidates, achievements, highlight
// styles and the consent switch. One record; the launch-data model holds it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/LevelInfoEnums.h"

namespace net {

struct Banner {
  std::string id;
  std::optional<std::string> linkAddress;
  std::optional<std::string> imageAddress;
  std::optional<std::string> languageImageAddress;
  int32_t linkType = 0;
};

struct Category {
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::string> languageName;
};

struct RewardItem {
  data::ItemType itemType = data::ItemType::Hints;
  int32_t count = 0;
};

struct GameReward {
  std::string word;
  int32_t rewardType = 1;
  std::vector<RewardItem> items;
};

// One activity of a collection: reach `target` pictures of the badge
// `levelSuperscript` under `condition` (1 complete, 2 click) to win `reward`.
struct GameActivity {
  std::string themeID;
  int32_t condition = 1;
  int32_t target = 0;
  data::LevelInfoSuperscriptTypeEnum levelSuperscript = data::LevelInfoSuperscriptTypeEnum::None;
  GameReward reward;
};

struct Theme {
  std::optional<std::string> id;
  std::optional<std::string> name;
  std::optional<std::string> description;
  std::optional<std::string> thumbnail;
  std::optional<std::string> backgroundImage;
  std::optional<std::string> languageName;
  std::optional<std::string> languageDescription;
  std::optional<std::string> languageThumbnail;
  bool hasActivity = false;
  std::optional<std::string> activityImageAddress;
  std::vector<GameActivity> activities;
};

struct NewChannel {
  std::vector<std::optional<std::string>> ids;
};

struct AchievementReward {
  data::ItemType itemType = data::ItemType::Hints;
  int32_t count = 0;
};

struct AchievementTasks {
  int32_t condition = 0;
  AchievementReward reward;
};

struct AchievementRemoteData {
  std::optional<std::string> type;
  std::vector<AchievementTasks> tasks;
};

struct HighlightRemoteData {
  std::optional<std::string> name;
  int32_t style = 0;
  std::string color;
  std::string backgroundColor;
  int32_t size = 0;
  int32_t scale = 0;
};

struct LaunchData {
  std::vector<Banner> banners;
  std::vector<Category> categorys;
  std::vector<Theme> themes;
  std::optional<NewChannel> randomFills;
  std::vector<AchievementRemoteData> achievements;
  std::vector<HighlightRemoteData> highlights;
  int32_t gdpr = 0;
};

}  // namespace net
