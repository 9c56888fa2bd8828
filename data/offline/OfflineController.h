#pragma once
// What the app shows before the content server has answered, or when it never
// does: the ten built-in pictures on an installation that has never been
// online, afterwards the first "For You" and "New" pictures saved the last
// time it was, as far as their thumbnails are on the device; placeholders for
// every other list. It also saves those first pictures when the server sends
// them. The lists are built once per run, on the first request.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/LevelInfoExtendable.h"
#include "net/launch/LaunchData.h"

namespace data {

class OfflineController {
 public:
  using Level = std::shared_ptr<LevelInfoExtendable>;

  // A category of the library's tabs: its id, its name and the localisation key of the shown name.
  struct Category {
    std::string id;
    std::string name;
    std::string key;
  };

  // True while the installation has never had launch data from the server.
  static bool isOffline();
  // Setting false stores the mark for good; setting true changes nothing.
  static void isOffline(bool value);
  // Launch data came from the server during this run.
  static bool receivedRemoteLaunchData;

  // The substitute for one list page; none for a request path that has no substitute.
  static std::optional<std::vector<Level>> CreateLevelInfoExtendableByCatalog(const std::string& catalog,
                                                                               const std::string& requestPath);
  static void SaveLevelInfoExtendableToLoacl(const std::string& name, const std::vector<Level>& levelInfoExtendables);

  static std::vector<Level> BuiltInPictures();
  static std::vector<Category> CreateDefaultCategory();

  // The launch data the app shows until the server's arrives; every call
  // builds new records.
  static net::LaunchData CreateDefaultLaunchData();
  // The loading placeholder of the banner row.
  static net::Banner CreateLoadingBarner();
  // Four entries of one collection without texts, so the collections page has its shape.
  static std::vector<net::Theme> CreateDefaultTheme();
  // The default categories with their shown names in the current language.
  static std::vector<net::Category> CreateDefaultLaunchCategories();
  static std::vector<net::HighlightRemoteData> CreateDefaultHightlightRemoteData();
  // The candidates of the new-picture channel; all are pictures the content server serves.
  static net::NewChannel CreateDefaultNewChannel();
  // The one shared placeholder record.
  static const Level& Placeholder();

  // Whether an image address hash has its bytes on the device: asked of the
  // registered image service at the call; false without one.
  static bool HasCachedImage(int32_t hash);
  // Forgets the lists, so the next request builds them again (a new run).
  static void Reset();

  static std::string ForYouFilePath();
  static std::string NewFilePath();

 private:
  static void InitLevelInfoExtendableFromLoacl();
  static std::optional<std::vector<Level>> ReadList(const std::string& path, bool keepAssetThumbnails, bool logDropped);
  static std::unique_ptr<std::map<std::string, std::vector<Level>>> lists_;
};

}  // namespace data
