#pragma once
// One collection of pictures around a subject: its texts (with the user's
// language where the server gives them), its title, background and activity
// images, and for some collections a seasonal activity with rewards. Made
// from the launch data's collection record and by the offline defaults.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/launch/LaunchData.h"

namespace data {

class TextureInfo;

class Theme {
 public:
  Theme() = default;
  explicit Theme(const net::Theme& record);

  // The holiday collection: without an activity its tip may show again.
  static constexpr const char* kHarlowenId = "5ed58a5d-36c8-3738-b036-35f0e4c8055d";

  // What an activity of a collection reaches in the activity service; each
  // hook is skipped while it is unset.
  struct ActivityHooks {
    std::function<void(const std::vector<net::GameActivity>&)> addActivity;
    std::function<void()> markActivityExists;
    std::function<void()> resetHarlowenTip;
  };
  static ActivityHooks& activityHooks();

  std::string id;
  std::string name;
  std::string description;
  std::string thumbnailAddress;
  std::string backgroundAddress;
  std::optional<std::string> languageTitle;
  std::optional<std::string> languageDescription;
  std::optional<std::string> languageImageAddress;
  bool hasActivity = false;
  std::optional<std::string> activityImageAddress;
  std::vector<net::GameActivity> activities;

  // The language text when set and not empty, else the default one.
  std::string language_title() const;
  std::string language_description() const;
  std::string language_imageAddress() const;
  void set_language_title(std::string value) { languageTitle = std::move(value); }
  void set_language_description(std::string value) { languageDescription = std::move(value); }
  void set_language_imageAddress(std::string value) { languageImageAddress = std::move(value); }

  // Loaded on first use and kept for the life of the theme; none (and no
  // load) for a missing or empty address, or without an image service.
  TextureInfo* titleImage();
  TextureInfo* backgroundImage();
  TextureInfo* activityImage();

  void IntiActivity() const;

 private:
  static TextureInfo* Load(const std::optional<std::string>& address);
  std::optional<TextureInfo*> titleImage_;
  std::optional<TextureInfo*> backgroundImage_;
  std::optional<TextureInfo*> activityImage_;
};

}  // namespace data
