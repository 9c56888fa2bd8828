#include "data/records/LevelInfoExtendable.h"

#include "data/records/LevelProgressExtendable.h"
#include "data/records/PictureId.h"

namespace data {

std::string LevelInfoExtendable::thumbnailCacheRoot;

namespace {
// A wallpaper is treated as 2180 units tall and its thumbnail window as 1080.
constexpr float kWallpaperHeight = 2180.0f;
constexpr float kHalfWindow = 540.0f;

bool IsWallpaper(const std::optional<std::string>& sizeType) { return sizeType && *sizeType == "wallpaper"; }
}  // namespace

bool LevelInfoExtendable::untouched() const { return !progressData || progressData->percentage < 0; }

TextureCoord LevelInfoExtendable::uvMin() const {
  if (!IsWallpaper(sizeType)) return {0, 0};
  return {0, ((1 - thumbnailClipPos) * kWallpaperHeight - kHalfWindow) / kWallpaperHeight};
}

TextureCoord LevelInfoExtendable::uvMax() const {
  if (!IsWallpaper(sizeType)) return {1, 1};
  return {1, ((1 - thumbnailClipPos) * kWallpaperHeight + kHalfWindow) / kWallpaperHeight};
}

ThumbnailRequest LevelInfoExtendable::ThumbnailRequestFor(const std::string& cacheRoot) const {
  // The user's own thumbnail once the picture has been played; a picture
  // whose id may not name a file falls back to the server's thumbnail.
  if (progressData && progressData->percentage >= 0 && IsSafePictureId(id)) {
    return ThumbnailRequest{ThumbnailRequest::Source::Local,
                            LevelProgressExtendable::ThumbnailAddressOf(cacheRoot, id), uvMin(), uvMax()};
  }
  const std::string address = thumbnailImageAddress.value_or("");
  const bool asset = address.rfind("aa_img_", 0) == 0;
  return ThumbnailRequest{asset ? ThumbnailRequest::Source::AssetAddress : ThumbnailRequest::Source::Remote, address,
                          {0, 0}, {1, 1}};
}

void LevelInfoExtendable::ValidateThumbnailImage(IThumbnailSource& source) {
  thumbnailImage_ = source.ThumbnailFor(ThumbnailRequestFor(thumbnailCacheRoot));
}

std::shared_ptr<ThumbnailImage> LevelInfoExtendable::thumbnailImage(IThumbnailSource& source) {
  if (auto held = thumbnailImage_.lock()) return held;
  ValidateThumbnailImage(source);
  return thumbnailImage_.lock();
}

namespace {

// The library details both record kinds carry.
template <class Source>
void CopyLibraryDetails(LevelInfoExtendable& to, const Source& source) {
  to.sizeType = source.sizeType;
  to.imageType = source.imageType;
  to.superscriptType = source.superscriptType;
  to.unlockType = source.unlockType;
  to.thumbnailImageAddress = source.thumbnailImageAddress;
  to.zipAddress = source.zipAddress;
  to.onlineDate = source.onlineDate;
  to.categories = source.categories;
}

}  // namespace

void LevelInfoExtendable::CopyFrom(const LevelInfo& source) { CopyLibraryDetails(*this, source); }

void LevelInfoExtendable::CopyFrom(const LevelInfoExtendable& source) {
  CopyLibraryDetails(*this, source);
  thumbnailClipPos = source.thumbnailClipPos;
}

}  // namespace data
