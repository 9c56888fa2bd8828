#pragma once
// Where something is shown or was started from. The app shell switches
// between the four pages (2 to 5); the game is 6. Defined here, below the
// shell, because the game reports where a picture was opened from; the core's
// messages name it by forward declaration.

#include <cstdint>

namespace shell {

enum class ViewType : int32_t {
  None = 0,
  NavigationView = 1,
  CollectionView = 2,
  LibraryView = 3,
  DailyView = 4,
  GalleryView = 5,
  GameView = 6,
  BannerSlider = 8,
  SettingView = 10,
  AchievementPopup = 14,
  collection = 15,
};

}  // namespace shell
