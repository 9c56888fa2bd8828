/*
 * Copies a collection record into plain fields and adds language fallbacks, images and activity
 * hooks. Missing general texts become empty strings, while the language fields stay optional and
 * their getters fall back to the general ones. Images are requested from ImageService on first
 * use, and the result is remembered.
 */
#include "data/themes/Theme.h"

#include "core/Framework.h"
#include "data/images/ImageService.h"
#include "data/images/Url.h"

namespace data {

namespace {

// An empty string counts as missing: with languageTitle "" and name "Cats", language_title() gives
// "Cats".
std::string Or(const std::optional<std::string>& value, const std::string& fallback) {
  return value && !value->empty() ? *value : fallback;
}

}  // namespace

Theme::Theme(const net::Theme& record)
    : id(record.id.value_or("")),
      name(record.name.value_or("")),
      description(record.description.value_or("")),
      thumbnailAddress(record.thumbnail.value_or("")),
      backgroundAddress(record.backgroundImage.value_or("")),
      languageTitle(record.languageName),
      languageDescription(record.languageDescription),
      languageImageAddress(record.languageThumbnail),
      hasActivity(record.hasActivity),
      activityImageAddress(record.activityImageAddress),
      activities(record.activities) {}

Theme::ActivityHooks& Theme::activityHooks() {
  static ActivityHooks hooks;
  return hooks;
}

std::string Theme::language_title() const { return Or(languageTitle, name); }
std::string Theme::language_description() const { return Or(languageDescription, description); }
std::string Theme::language_imageAddress() const { return Or(languageImageAddress, thumbnailAddress); }

TextureInfo* Theme::Load(const std::optional<std::string>& address) {
  // An empty address can never load, and its request would repeat without end.
  if (!address || address->empty()) return nullptr;
  auto* images = core::Framework::GetService<ImageService>();
  if (!images) return nullptr;
  return &images->LoadTexture(std::make_shared<RemoteUrl>(*address), false);
}

TextureInfo* Theme::titleImage() {
  // A null result is stored as well, so a theme that has no address or no image service at the
  // first call stays without a title image and does not ask again.
  if (!titleImage_) titleImage_ = Load(language_imageAddress());
  return *titleImage_;
}

TextureInfo* Theme::backgroundImage() {
  if (!backgroundImage_) backgroundImage_ = Load(backgroundAddress);
  return *backgroundImage_;
}

TextureInfo* Theme::activityImage() {
  if (!activityImage_) activityImage_ = Load(activityImageAddress);
  return *activityImage_;
}

// Unset hooks are skipped. With an activity, the activities are handed over before the mark is
// set; the tip reset runs only for kHarlowenId without an activity.
void Theme::IntiActivity() const {
  auto& hooks = activityHooks();
  if (hasActivity) {
    if (hooks.addActivity) hooks.addActivity(activities);
    if (hooks.markActivityExists) hooks.markActivityExists();
  } else if (id == kHarlowenId) {
    if (hooks.resetHarlowenTip) hooks.resetHarlowenTip();
  }
}

}  // namespace data
