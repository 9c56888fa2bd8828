/*
 * Supplies substitute list pages and default launch data, and keeps a small saved copy of two
 * lists on the device. The first list request builds a static map of lists: from the built-in
 * pictures while the stored online mark is unset, otherwise from two JSON files filtered by
 * thumbnail, and in both cases with a "temp" list of placeholders that the fallbacks rely on.
 * Saving writes those same JSON files but does not touch the map in memory, so saved pictures show
 * up only when the map is built again. The launch data is separate from the map and is put
 * together anew from fixed tables.
 */
#include "data/offline/OfflineController.h"

#include "core/Framework.h"
#include "core/LocalFileService.h"
#include "data/images/ImageService.h"
#include "data/images/Url.h"
#include "data/records/LevelInfoExtendablePack.h"
#include "net/records/LevelInfoExtendablePack.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace data {

// While this is false, SaveLevelInfoExtendableToLoacl writes nothing.
bool OfflineController::receivedRemoteLaunchData = false;
// Null means not built yet. Once set, the map holds at least the "temp" entry, which lookups fetch
// with at().
std::unique_ptr<std::map<std::string, std::vector<OfflineController::Level>>> OfflineController::lists_;

namespace {

constexpr const char* kOfflineModeKey = "Offline Mode";

// Throws when the service is missing instead of giving an empty root, which would turn the list
// paths into "/ForYou.json" and "/New.json" at the top of the file system.
const std::string& LocalAssetRoot() {
  auto* files = core::Framework::GetService<core::LocalFileService>();
  if (!files) throw std::runtime_error("The offline lists need the local file service");
  return files->localAssetRoot();
}

// The stored pack and its wire form carry the same fields.
template <class To, class From>
std::shared_ptr<To> CopyPack(const From& from) {
  // A field added to both pack types has to be listed here as well, otherwise it is silently lost
  // on the way to and from the saved file.
  auto to = std::make_shared<To>();
  to->id = from.id;
  to->sizeType = from.sizeType;
  to->imageType = from.imageType;
  to->superscriptType = from.superscriptType;
  to->unlockType = from.unlockType;
  to->thumbnailImageAddress = from.thumbnailImageAddress;
  to->zipAddress = from.zipAddress;
  to->onlineDate = from.onlineDate;
  to->thumbnailClipPos = from.thumbnailClipPos;
  to->categories = from.categories;
  return to;
}

std::shared_ptr<net::LevelInfoExtendablePack> ToWire(const LevelInfoExtendablePack& pack) {
  return CopyPack<net::LevelInfoExtendablePack>(pack);
}

std::shared_ptr<LevelInfoExtendablePack> FromWire(const net::LevelInfoExtendablePack& wire) {
  return CopyPack<LevelInfoExtendablePack>(wire);
}

}  // namespace

// The stored number reads the other way round from the key's name: 0, which is also the default
// for a missing entry, means offline, and 1 means that the installation has been online.
bool OfflineController::isOffline() { return engine::Prefs::Get().GetInt(kOfflineModeKey, 0) == 0; }

void OfflineController::isOffline(bool value) {
  // The stored value is read first so that repeated calls with false do not write the preference
  // again.
  if (!value && engine::Prefs::Get().GetInt(kOfflineModeKey, 0) != 1) engine::Prefs::Get().SetInt(kOfflineModeKey, 1);
}

std::string OfflineController::ForYouFilePath() { return LocalAssetRoot() + "/ForYou.json"; }
std::string OfflineController::NewFilePath() { return LocalAssetRoot() + "/New.json"; }

void OfflineController::Reset() { lists_.reset(); }

const OfflineController::Level& OfflineController::Placeholder() {
  // Built once, at the first call. The thirty slots of "temp" all point to this record, so a
  // change made through one slot shows in every other.
  static const Level placeholder = [] {
    auto level = std::make_shared<LevelInfoExtendable>("tempLevel_");
    level->zipAddress = "tempLevel_aa_zip_null";
    // This address does not begin with "aa_img", so the prefix test in ReadList does not keep a
    // placeholder read from a file; it would need a cached image like other pictures.
    level->thumbnailImageAddress = "tempLevel_aa_img_null";
    return level;
  }();
  return placeholder;
}

// Each call makes new records, so a change to one caller's pictures does not reach another's. Only
// the ids, addresses and categories come from the table; the other fields are the same for all
// ten.
std::vector<OfflineController::Level> OfflineController::BuiltInPictures() {
  struct BuiltIn {
    const char* id;
    const char* zip;
    const char* thumbnail;
    const char* categories;
  };
  static const BuiltIn kBuiltIns[] = {
      {"6d848512-8671-3f12-9e8a-fabc015aea3d", "aa_zip_6d26eda9b14a08945654c496c709d79d8db46a18.txt",
       "aa_img_63ca1addba02b2de5c638e68a995948150414a47.jpg", "Characters,For You"},
      {"0ef8c265-f143-3b5e-89c5-470626001b47", "aa_zip_32c93262f77ae2c19c2a3eef08cb6845cbf56a2a.txt",
       "aa_img_3e2723ed303b476c342e9b1e6e86f66f80b123a8.jpg", "Characters,For You"},
      {"42711add-b1e3-379d-b15f-1a95e7ab4d2e", "aa_zip_9a9fd1ca4fa5f9bb51f9497f720d694f988306ae.txt",
       "aa_img_7e3bc2e48515f1bb78d35774e95e3c9fce7a01f7.jpg", "For You,Places"},
      {"576bbf2c-3d17-3a23-aa53-3b1507bf9dd4", "aa_zip_d52c06cc3f4708fb6e205f2a854cec921a8e73a7.txt",
       "aa_img_fa213f0e705b63d4685f1cd5a9089725bee9d5f1.jpg", "Animals,For You"},
      {"cb2e0b01-b1e0-367d-af21-f61c2a05c91b", "aa_zip_0baa4c53fad6a0497169db9ad99325f29126307c.txt",
       "aa_img_5c94f17d9759984530dfd3ac5b97e5bc51f35277.jpg", "For You,Interiors"},
      {"f915d132-7fd0-31b1-b5a7-022b903c85d1", "aa_zip_f526c8b358b8a0d66d0aa24864d67ca687b5063f.txt",
       "aa_img_3a3d501523feb04d8bf7dcfa2e8575593ca1343b.jpg", "Characters,For You"},
      {"15d32c9b-bb2d-3603-8ba2-55a032348d7e", "aa_zip_a70a5d0bb743cad80b853d81c47b0af809a08fcb.txt",
       "aa_img_abd34f4f439c48d6ac32196bdaa9164b20a8382d.jpg", "For You,Houses"},
      {"1e9bf394-fbb9-3aba-9845-5e9082bbf9ac", "aa_zip_7a1dc5e0b430abfc2579be7b54d882b781e4326c.txt",
       "aa_img_34de7ff4d86b5dfc6b2074052335618997e0ebf9.jpg", "For You,Lifestyle"},
      {"45adf7d4-0066-3b48-a487-d6998a14b436", "aa_zip_394d722c622828493cc010397c9c1aec35b43ed8.txt",
       "aa_img_91747e6a72775cd19c54107ebf893787607cbc8a.jpg", "Characters,For You"},
      {"6f8f7e25-3f0a-3021-870d-fc1b927eacb7", "aa_zip_9a045f8470d7e8e998251d6f0e6ab349e6516dee.txt",
       "aa_img_100e938a5397a81d62cb4a1c0b37900e854ff222.jpg", "For You,Lifestyle"},
  };
  std::vector<Level> pictures;
  for (const auto& b : kBuiltIns) {
    auto level = std::make_shared<LevelInfoExtendable>(b.id);
    level->sizeType = "normal";
    level->imageType = "colored";
    level->superscriptType = LevelInfoSuperscriptTypeEnum::New;
    level->unlockType = LevelInfoUnlockEnum::None;
    level->thumbnailClipPos = 0.5f;
    // One instant for all ten, so the date gives them no order; they keep the order of the table.
    level->onlineDate = engine::DateTime::FromUnixMillis(1696147200000LL, engine::DateTimeKind::Utc);
    level->zipAddress = b.zip;
    level->thumbnailImageAddress = b.thumbnail;
    level->categories = b.categories;
    pictures.push_back(level);
  }
  return pictures;
}

// The third value of each row is a localisation key, not a text to show.
// CreateDefaultLaunchCategories translates it at every call, so the shown names follow the
// language in force at that moment, while the second value stays the fixed name by which lists are
// looked up.
std::vector<OfflineController::Category> OfflineController::CreateDefaultCategory() {
  return {{"1ce68d70-d2ee-3199-9fa1-d3af2afe6ef9", "For You", "10005"},
          {"149f6bcc-88f9-30ce-a5d9-a94b2a81134a", "Characters", "10007"},
          {"a0d54834-afa3-3a2d-bc6b-d3930c510068", "Houses", "10175"},
          {"640f7ff8-5387-359a-9d13-10266b8fc832", "Animals", "10009"},
          {"5ed58a5d-36c8-3738-b036-35f0e4c8055d", "Festival", "10010"},
          {"8960e0ce-8212-3b66-a7cc-96a6e780f16a", "Interiors", "10018"},
          {"75f6de25-a1ee-388c-8ca2-a0a38057f3d3", "Lifestyle", "10181"},
          {"d6e3af40-3c42-315d-a983-ce745277593f", "Places", "10013"},
          {"42b6d4da-8cc0-4a2b-922d-75f08f5458dc", "Babies", "10174"},
          {"6359c0a2-37c8-40ca-8879-d977a97f5bb5", "Fantasy", "10015"},
          {"1b3b5d23-324a-3712-a5a0-c99cec0adcd5", "Hearts", "10014"},
          {"d4b75145-1f93-3cb1-bb12-b02201ce879c", "Flowers", "10011"},
          {"18a9cad2-808c-46c4-b6e6-10072c9a9495", "Birds", "10177"},
          {"995f77cc-ddc6-3f0b-a64d-eb0849bccbcd", "Mandalas", "10012"}};
}

net::Banner OfflineController::CreateLoadingBarner() {
  net::Banner banner;
  banner.id = "-1";
  banner.linkType = 8;  // the loading banner
  return banner;
}

std::vector<net::Theme> OfflineController::CreateDefaultTheme() {
  net::Theme theme;
  theme.id = "";
  theme.name = "";
  theme.description = "";
  theme.thumbnail = "";
  theme.backgroundImage = "";
  return std::vector<net::Theme>(4, theme);
}

std::vector<net::Category> OfflineController::CreateDefaultLaunchCategories() {
  std::vector<net::Category> out;
  for (const auto& category : CreateDefaultCategory())
    out.push_back(net::Category{category.id, category.name, engine::Localization::Get().Translate(category.key)});
  return out;
}

std::vector<net::HighlightRemoteData> OfflineController::CreateDefaultHightlightRemoteData() {
  std::vector<net::HighlightRemoteData> out;
  // Gives "pattern_1" with style 1 and "pattern_2" with style 2; the remaining values are equal
  // for both.
  for (int style = 1; style <= 2; ++style)
    out.push_back(net::HighlightRemoteData{"pattern_" + std::to_string(style), style, "#7d8eb9", "#bfcde7", 100, 100});
  return out;
}

net::NewChannel OfflineController::CreateDefaultNewChannel() {
  // The first candidate is the app's fixed first; the others are the pictures
  // of the development content server, which serves eleven.
  static const char* const kCandidates[] = {
      "f7890dc8-2ea8-36d3-aef2-f7898b06bf46", "576bbf2c-3d17-3a23-aa53-3b1507bf9dd4",
      "cb2e0b01-b1e0-367d-af21-f61c2a05c91b", "6f8f7e25-3f0a-3021-870d-fc1b927eacb7",
      "6d848512-8671-3f12-9e8a-fabc015aea3d", "15d32c9b-bb2d-3603-8ba2-55a032348d7e",
      "f915d132-7fd0-31b1-b5a7-022b903c85d1", "3c1e9f52-7a4d-4e0b-9f6a-2d8b5c7e1a90",
      "42711add-b1e3-379d-b15f-1a95e7ab4d2e", "45adf7d4-0066-3b48-a487-d6998a14b436",
      "1e9bf394-fbb9-3aba-9845-5e9082bbf9ac", "0ef8c265-f143-3b5e-89c5-470626001b47",
  };
  net::NewChannel channel;
  for (const char* id : kCandidates) channel.ids.emplace_back(id);
  return channel;
}

// Fills only the fields named here; whatever else the record has keeps its own default. The
// category names are translated during this call, so data kept across a language change still
// shows the old names.
net::LaunchData OfflineController::CreateDefaultLaunchData() {
  net::LaunchData data;
  data.gdpr = 0;
  data.banners = {CreateLoadingBarner()};
  data.themes = CreateDefaultTheme();
  data.categorys = CreateDefaultLaunchCategories();
  data.highlights = CreateDefaultHightlightRemoteData();
  data.randomFills = CreateDefaultNewChannel();
  return data;
}

// An empty optional means that there was no readable file; an empty vector means that the file was
// read but no picture passed the thumbnail test. The lookup by catalog treats both alike and falls
// back to placeholders.
std::optional<std::vector<OfflineController::Level>> OfflineController::ReadList(const std::string& path,
                                                                                bool keepAssetThumbnails,
                                                                                bool logDropped) {
  auto bytes = core::LocalFileService::ReadAllBytes(path);
  if (!bytes) return std::nullopt;
  net::LevelInfoExtendablePackList wire;
  try {
    wire = net::ReadLevelInfoExtendablePackList(*bytes);
    // Thrown inside the try so that a file without a list takes the same path as one that fails to
    // parse: one log entry, then no result.
    if (!wire) throw std::runtime_error("the file holds no list");
  } catch (const std::exception& e) {
    // A damaged file is treated as missing, so its category shows placeholders.
    engine::LogError("The offline list " + path + " cannot be read: " + e.what());
    return std::nullopt;
  }
  std::vector<std::shared_ptr<LevelInfoExtendablePack>> kept;
  for (const auto& element : *wire) {
    if (!element) continue;
    auto pack = FromWire(*element);
    const std::string thumbnail = pack->thumbnailImageAddress.value_or("");
    bool cached = HasCachedImage(Url::AddressHash(thumbnail));
    // "For You" is read with keepAssetThumbnails set, so a picture whose thumbnail is
    // "aa_img_1.jpg" stays even when it is not cached. "New" is read without it, and the same
    // picture stays only if its image is in the cache.
    if (cached || (keepAssetThumbnails && thumbnail.starts_with("aa_img"))) {
      kept.push_back(pack);
    } else if (logDropped) {
      engine::Log(thumbnail);
    }
  }
  return LevelInfoExtendablePack::ToLevelInfoExtendableList(kept);
}

bool OfflineController::HasCachedImage(int32_t hash) {
  // The framework is asked for the core interface, but HasCache is called on the data layer's
  // class. A missing service and one of another class both end as a null pointer, which counts as
  // not cached.
  auto* images = dynamic_cast<ImageService*>(core::Framework::GetService<core::ImageService>());
  return images && images->HasCache(hash);
}

void OfflineController::InitLevelInfoExtendableFromLoacl() {
  // Filled locally and moved into lists_ as the last step. If a path lookup throws because there
  // is no file service, lists_ stays null and the next request starts the build again instead of
  // finding a map without "temp".
  auto lists = std::make_unique<std::map<std::string, std::vector<Level>>>();
  if (isOffline()) {
    (*lists)["For You"] = BuiltInPictures();
  } else {
    engine::Log("[Offline]:Begin Read Local Json");
    // A file that cannot be read leaves its category out of the map, which is enough for the
    // lookup to use placeholders.
    if (auto forYou = ReadList(ForYouFilePath(), true, true)) (*lists)["For You"] = *forYou;
    if (auto fresh = ReadList(NewFilePath(), false, false)) (*lists)["New"] = *fresh;
    engine::Log("[Offline]:Read Local Json End");
  }
  (*lists)["temp"] = std::vector<Level>(30, Placeholder());
  lists_ = std::move(lists);
}

// A catalog takes precedence; the request path counts only when the catalog is empty. The returned
// vector is a copy, but its records are shared with the map, so a change to a picture is also seen
// by later requests.
std::optional<std::vector<OfflineController::Level>> OfflineController::CreateLevelInfoExtendableByCatalog(
    const std::string& catalog, const std::string& requestPath) {
  engine::Log("Catalog: " + catalog);
  if (!lists_) InitLevelInfoExtendableFromLoacl();
  auto& lists = *lists_;
  if (!catalog.empty()) {
    auto it = lists.find(catalog);
    // An empty list counts as a missing one. On an installation that was never online, "For You"
    // gives the ten built-in pictures, while "Animals" has no entry and gives the thirty
    // placeholders.
    return it != lists.end() && !it->second.empty() ? it->second : lists.at("temp");
  }
  if (requestPath == "collectionpaint/list") {
    auto it = lists.find("collectionpaint");
    if (it == lists.end()) {
      const auto& temp = lists.at("temp");
      // The range is valid because "temp" holds thirty entries. Inserting into a std::map leaves
      // references to other elements intact, so temp may be read while the new entry is made.
      it = lists.emplace("collectionpaint", std::vector<Level>(temp.begin(), temp.begin() + 2)).first;
    }
    return it->second;
  }
  if (requestPath == "paintingdaily/list") return lists.at("temp");
  return std::nullopt;
}

void OfflineController::SaveLevelInfoExtendableToLoacl(const std::string& name, const std::vector<Level>& levels) {
  // Before launch data has arrived in this run the lists may hold substitutes, and saving those
  // would overwrite the pictures kept from an earlier run.
  if (isOffline() || !receivedRemoteLaunchData) return;
  std::string path;
  if (name == "For You") {
    path = ForYouFilePath();
  } else if (name == "New") {
    path = NewFilePath();
  } else {
    return;
  }
  // At most fourteen pictures are saved: a page of 20 gives the first 14, a page of 5 gives all 5.
  // The minimum keeps the end of the range inside the vector.
  std::vector<Level> first(levels.begin(), levels.begin() + static_cast<long>(std::min<size_t>(14, levels.size())));
  engine::Log("[Offline]:Begin Write Local Json");
  // Assigned an empty vector first, so that there is a list to append to and a save without
  // pictures still writes a list; ReadList reports a file that holds none as damaged.
  net::LevelInfoExtendablePackList wire = std::vector<std::shared_ptr<net::LevelInfoExtendablePack>>();
  for (const auto& pack : LevelInfoExtendablePack::ToLevelInfoExtendablePackList(first)) wire->push_back(ToWire(*pack));
  core::LocalFileService::WriteAllBytes(net::WriteLevelInfoExtendablePackList(wire), path);
  engine::Log("[Offline]:Write Local Json");
}

}  // namespace data
