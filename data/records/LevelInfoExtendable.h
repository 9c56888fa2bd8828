#pragma once
// What the library knows about one picture: its id, canvas kind, badge,
// addresses and dates. The picture model keeps exactly one object per id, and
// the picture's progress record points back at that same object.
//
// Texts are optional because the stored record tells an absent text (nil)
// from an empty one; `id` is always a text. `progressData` and the progress
// record's `levelInfo` point at each other: the picture model keeps both for
// the whole run and clears `progressData` when it forgets a record.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/records/INotifyValueChange.h"
#include "data/records/LevelInfoEnums.h"
#include "platform/engine/Clock.h"

namespace data {

class LevelProgressExtendable;
class LevelInfo;
// The thumbnail handle of the thumbnail cache.
class ThumbnailImage;

// Two texture coordinates (u, v); v counts from the bottom of the image.
using TextureCoord = std::array<float, 2>;

// What ValidateThumbnailImage asks the thumbnail cache for.
struct ThumbnailRequest {
  enum class Source {
    Local,         // the user's own coloured thumbnail file (a LocalUrl); reloaded
    AssetAddress,  // an "aa_img_" asset address
    Remote,        // the server thumbnail's web address
  };
  Source source = Source::Remote;
  std::string address;
  TextureCoord uvMin{0, 0};
  TextureCoord uvMax{1, 1};
};

// Where the records' thumbnail handles come from: the thumbnail cache
// implements it (data/thumbnails); whoever shows a record passes the cache in,
// so no record and nothing at this layer keeps it.
class IThumbnailSource {
 public:
  virtual ~IThumbnailSource() = default;
  // A handle for the request, or null when it cannot make one. The handle
  // shares the life of the source: a weak hold on it expires when the source goes.
  virtual std::shared_ptr<ThumbnailImage> ThumbnailFor(const ThumbnailRequest& request) = 0;
};

class LevelInfoExtendable : public INotifyValueChange {
 public:
  LevelInfoExtendable() = default;
  explicit LevelInfoExtendable(std::string pictureId) : id(std::move(pictureId)) {}

  std::string id;
  std::optional<std::string> sizeType;  // "normal" or "wallpaper"
  std::optional<std::string> imageType; // "colored" when the package has a coloured image
  LevelInfoSuperscriptTypeEnum superscriptType = LevelInfoSuperscriptTypeEnum::None;
  LevelInfoUnlockEnum unlockType = static_cast<LevelInfoUnlockEnum>(0);
  std::optional<std::string> thumbnailImageAddress;
  std::optional<std::string> zipAddress;
  std::optional<std::string> tag;
  engine::DateTime onlineDate;
  // Vertical centre of a wallpaper's thumbnail window, from the top (0) to the bottom (1).
  float thumbnailClipPos = 0.5f;
  std::optional<std::string> categories;
  std::optional<std::string> test;
  std::shared_ptr<LevelProgressExtendable> progressData;

  // No progress, or progress that only holds the favourite mark.
  bool untouched() const;
  TextureCoord uvMin() const;
  TextureCoord uvMax() const;

  // The handle, made through `source` on first read, and again once the
  // source that made it has gone (a record may outlive a run of the app).
  std::shared_ptr<ThumbnailImage> thumbnailImage(IThumbnailSource& source);
  // (Re)makes the thumbnail handle through `source`.
  void ValidateThumbnailImage(IThumbnailSource& source);
  // What ValidateThumbnailImage asks for, given `cacheRoot`.
  ThumbnailRequest ThumbnailRequestFor(const std::string& cacheRoot) const;

  // Copies sizeType, imageType, superscriptType, unlockType, the two
  // addresses, onlineDate and categories; the second form also thumbnailClipPos.
  // id, tag, test, progressData and the thumbnail handle stay.
  void CopyFrom(const LevelInfo& source);
  void CopyFrom(const LevelInfoExtendable& source);

  // The cache root that local thumbnail addresses are formed under.
  static std::string thumbnailCacheRoot;

 private:
  // Weak: it expires with the source that made it.
  std::weak_ptr<ThumbnailImage> thumbnailImage_;
};

// Legacy record of the earlier progress format; read only, never written.
class LevelInfo {
 public:
  std::string id;
  std::optional<std::string> sizeType;
  std::optional<std::string> imageType;
  LevelInfoSuperscriptTypeEnum superscriptType = LevelInfoSuperscriptTypeEnum::None;
  LevelInfoUnlockEnum unlockType = static_cast<LevelInfoUnlockEnum>(0);
  std::optional<std::string> thumbnailImageAddress;
  std::optional<std::string> zipAddress;
  std::optional<std::string> tag;
  engine::DateTime onlineDate;
  std::optional<std::string> categories;
  std::optional<std::string> test;
};

}  // namespace data
