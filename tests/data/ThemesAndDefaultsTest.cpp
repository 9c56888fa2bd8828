// The collections model built from the launch data (texts in the user's
// language, images made once, activities, loading without duplicates) and the
// launch data the app starts from before the server has answered.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "core/BootFactories.h"
#include "core/DataService.h"
#include "data/InstallData.h"
#include "data/images/ImageService.h"
#include "data/offline/OfflineController.h"
#include "data/themes/CollectionViewModel.h"
#include "net/api/RemoteApiService.h"
#include "net/launch/LaunchDataModel.h"
#include "tests/net/NetTestSupport.h"

namespace {

namespace fs = std::filesystem;
using data::Theme;

// Builds a launch record whose texts and addresses follow from its id and name: Record("a",
// "Bats") gets the description "Bats pictures" and a thumbnail ending in /c/a.jpg. The language
// fields and activities stay at their defaults, so a test sets only those it is about.
net::Theme Record(const std::string& id, const std::string& name) {
  net::Theme record;
  record.id = id;
  record.name = name;
  record.description = name + " pictures";
  record.thumbnail = "https://127.0.0.1:9/c/" + id + ".jpg";
  record.backgroundImage = "https://127.0.0.1:9/c/" + id + "-back.jpg";
  return record;
}

class ThemesAndDefaults : public nettest::NetTest {
 protected:
  // The hooks and factories are static and outlive a test, while the hooks set below capture that
  // test's local counters by reference. Left in place, they could be called after those locals are
  // gone.
  void TearDown() override {
    Theme::activityHooks() = {};
    net::LaunchDataHooks::Shared() = {};
    core::BootFactories::Clear();
    nettest::NetTest::TearDown();
  }
};

TEST_F(ThemesAndDefaults, AThemeShowsItsLanguageTextsWhenTheyAreSet) {
  auto record = Record("a", "Bats");
  record.languageName = "";
  // Only an empty text falls back to the plain one. The empty name above gives "Bats", while these
  // two spaces count as set and are returned unchanged.
  record.languageDescription = "  ";
  record.languageThumbnail = "https://127.0.0.1:9/c/a-en.jpg";
  record.hasActivity = true;
  record.activityImageAddress = "https://127.0.0.1:9/c/a-activity.jpg";
  // The third value is the target, read back as 5 below.
  record.activities.push_back(net::GameActivity{"a", 1, 5, data::LevelInfoSuperscriptTypeEnum::Harlowen, {}});
  Theme theme(record);
  EXPECT_EQ(theme.language_title(), "Bats");
  EXPECT_EQ(theme.language_description(), "  ");
  EXPECT_EQ(theme.language_imageAddress(), "https://127.0.0.1:9/c/a-en.jpg");
  EXPECT_EQ(theme.backgroundAddress, "https://127.0.0.1:9/c/a-back.jpg");
  ASSERT_EQ(theme.activities.size(), 1u);
  EXPECT_EQ(theme.activities[0].target, 5);
  // A text set later replaces the fallback to the record's name.
  theme.set_language_title("Fledermäuse");
  EXPECT_EQ(theme.language_title(), "Fledermäuse");
  // The braces matter: with net::Theme() this line would declare a function instead of an object.
  // A default record gives empty strings, not an error.
  Theme bare(net::Theme{});
  EXPECT_EQ(bare.id, "");
  EXPECT_EQ(bare.language_imageAddress(), "");
}

TEST_F(ThemesAndDefaults, ThemeImagesAreMadeOnceAndNeverForAnEmptyAddress) {
  auto imagesOwned = std::make_unique<data::ImageService>();
  // Has to run before the registration, since the move leaves imagesOwned null. The theme is given
  // no image service and relies on the registered one.
  imagesOwned->InitWithCacheRoot((fs::temp_directory_path() / "brindlemere-themes-images").string());
  core::Framework::serviceProvider()->RegisterService(std::move(imagesOwned));
  Theme theme(Record("a", "Bats"));
  auto* title = theme.titleImage();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->url()->ToString(), "https://127.0.0.1:9/c/a.jpg");
  // The image is made on the first call and kept, so a later change of address does not replace
  // it. Holders of the first pointer still see the same image.
  theme.set_language_imageAddress("https://127.0.0.1:9/c/other.jpg");
  EXPECT_EQ(theme.titleImage(), title);
  EXPECT_NE(theme.backgroundImage(), nullptr);
  EXPECT_NE(theme.backgroundImage(), title);
  EXPECT_EQ(theme.activityImage(), nullptr);  // no activity entry
  Theme empty(net::Theme{});
  EXPECT_EQ(empty.titleImage(), nullptr);
  EXPECT_EQ(empty.backgroundImage(), nullptr);
}

TEST_F(ThemesAndDefaults, ActivitiesReachTheActivityServiceAndTheHolidayTipIsReset) {
  int added = 0, marked = 0, resets = 0;
  // The hooks are, in order: activities handed over, activity marked, holiday tip reset. Each only
  // counts, so the tuples below read as added, marked, resets.
  Theme::activityHooks() = {[&](const std::vector<net::GameActivity>& a) { added += static_cast<int>(a.size()); },
                            [&] { ++marked; }, [&] { ++resets; }};
  auto withActivity = Record(Theme::kHarlowenId, "Festival");
  withActivity.hasActivity = true;
  // Two default activities are enough, because the hook counts entries and ignores their content.
  withActivity.activities.resize(2);
  Theme(withActivity).IntiActivity();
  EXPECT_EQ(std::make_tuple(added, marked, resets), std::make_tuple(2, 1, 0));
  // The same id without an activity takes the reset path, and does so on each call: two calls give
  // two resets. The last theme has neither an activity nor this id and calls no hook, so the
  // totals end at 2, 1, 2.
  Theme holiday(Record(Theme::kHarlowenId, "Festival"));
  holiday.IntiActivity();
  holiday.IntiActivity();
  Theme(Record("other", "Other")).IntiActivity();
  EXPECT_EQ(std::make_tuple(added, marked, resets), std::make_tuple(2, 1, 2));
}

TEST_F(ThemesAndDefaults, TheCollectionsModelLoadsEachThemeOnceUntilCleared) {
  net::LaunchDataModel launch;
  net::LaunchData first;
  // The id "a" appears twice in one answer. The first record wins, which leaves two themes, and
  // "a" keeps the name "Bats".
  first.themes = {Record("a", "Bats"), Record("b", "Moons"), Record("a", "Bats again")};
  launch.launchDataList().Replace(first);
  net::RemoteApiService remote("https://127.0.0.1:9/api");
  data::CollectionViewModel model(&remote, &launch);
  EXPECT_EQ(model.name(), "CollectionViewModel");
  // The first pair of parentheses makes the job and the second runs it. It fills the list from the
  // launch data, so it needs no answer from the remote address.
  auto loaded = model.CreateLoadJob()();
  EXPECT_TRUE(loaded.IsDone());  // filled at once
  ASSERT_EQ(model.themeList().Count(), 2u);
  EXPECT_EQ(model.themeList().getThemeName("a"), "Bats");
  EXPECT_EQ(model.themeList().getThemeName("zzz"), "Not Found!");

  net::LaunchData second;
  // This answer leaves out "a", repeats "b" and adds "c". Loading only adds unknown ids, so the
  // count goes from 2 to 3 and "a" stays although the answer no longer has it.
  second.themes = {Record("c", "Cats"), Record("b", "Moons")};
  launch.launchDataList().Replace(second);
  // Holds the entry itself, so that the check after the reload compares identity and not merely
  // equal ids.
  auto keep = model.themeList()[0];
  model.CreateLoadJob()();
  ASSERT_EQ(model.themeList().Count(), 3u);
  EXPECT_EQ(model.themeList()[0], keep);  // kept in its place, with its images
  EXPECT_EQ(model.themeList()[2]->id, "c");

  // A reference into the model, so it is not used after Clear() empties the level lists.
  auto& list = model.levelLists()["c"];
  EXPECT_EQ(list.id, "c");
  EXPECT_EQ(list.remoteApi()->path(), "collectionpaint/list");
  model.Clear();
  EXPECT_EQ(model.themeList().Count(), 0u);
  EXPECT_EQ(model.levelLists().Count(), 0u);
  EXPECT_EQ(data::ThemeList::Dummy()->Count(), 0u);
}

TEST_F(ThemesAndDefaults, WithoutAServerTheLaunchDataStartsFromTheOfflineDefaults) {
  data::InstallData();
  // The factory is asked for the core type and has to make the data one; dynamic_cast gives null
  // for any other class, which fails the check.
  EXPECT_TRUE(dynamic_cast<data::CollectionViewModel*>(core::BootFactories::Make<core::CollectionViewModel>().get()));
  net::LaunchDataModel launch;
  auto& list = launch.launchDataList();
  // Nothing has been put into the list beforehand, so the job has to supply the defaults itself
  // and be done without a frame being stepped.
  auto load = list.CreateLoadJob()();
  ASSERT_TRUE(load.IsDone());
  ASSERT_EQ(list.Count(), 1u);
  const auto& d = list[0];
  EXPECT_EQ(d.gdpr, 0);
  ASSERT_EQ(d.banners.size(), 1u);
  EXPECT_EQ(d.banners[0].id, "-1");
  EXPECT_EQ(d.banners[0].linkType, 8);
  ASSERT_EQ(d.themes.size(), 4u);
  // The last default theme has neither an id nor a background address, so code that walks the
  // themes has to accept empty strings.
  EXPECT_EQ(d.themes[3].id, "");
  EXPECT_EQ(d.themes[3].backgroundImage, "");
  ASSERT_EQ(d.categorys.size(), 14u);
  EXPECT_EQ(d.categorys[0].id, "1ce68d70-d2ee-3199-9fa1-d3af2afe6ef9");
  EXPECT_EQ(d.categorys[0].languageName, "For You");
  EXPECT_EQ(d.categorys[13].name, "Mandalas");
  EXPECT_TRUE(d.achievements.empty());
  ASSERT_EQ(d.highlights.size(), 2u);
  EXPECT_EQ(d.highlights[1].name, "pattern_2");
  EXPECT_EQ(d.highlights[1].style, 2);
  EXPECT_EQ(std::make_tuple(d.highlights[0].color, d.highlights[0].backgroundColor, d.highlights[0].size,
                            d.highlights[0].scale),
            std::make_tuple(std::string("#7d8eb9"), std::string("#bfcde7"), 100, 100));

  // Every candidate after the fixed first one is a picture the content server serves.
  ASSERT_TRUE(d.randomFills);
  // The entries are optional strings, hence value_or below: an entry without a value becomes ""
  // and fails the lookup in the index instead of passing unnoticed.
  const auto& ids = d.randomFills->ids;
  ASSERT_GT(ids.size(), 1u);
  EXPECT_EQ(ids[0], "f7890dc8-2ea8-36d3-aef2-f7898b06bf46");
  std::ifstream in(fs::path(BRINDLEMERE_CONTENT_DIR) / "generated" / "index.json");
  std::set<std::string> generated;
  for (const auto& p : nlohmann::json::parse(in)) generated.insert(p.at("id").get<std::string>());
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(generated.count(ids[i].value_or(""))) << *ids[i];
  // A set drops duplicates, so equal sizes mean that no candidate is listed twice.
  EXPECT_EQ(std::set<std::optional<std::string>>(ids.begin(), ids.end()).size(), ids.size());

  // A server answer marks the app online for good.
  data::OfflineController::receivedRemoteLaunchData = false;
  // The flag is static. It is cleared just before, so that only this call can have set it, and
  // cleared again at the end for the tests that follow.
  net::LaunchDataHooks::Shared().markOnline();
  EXPECT_FALSE(data::OfflineController::isOffline());
  EXPECT_TRUE(data::OfflineController::receivedRemoteLaunchData);
  data::OfflineController::receivedRemoteLaunchData = false;
}

}  // namespace
