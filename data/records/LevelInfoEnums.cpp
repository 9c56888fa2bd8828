#include "data/records/LevelInfoEnums.h"

namespace data {

std::string ToString(LevelInfoSuperscriptTypeEnum value) {
  switch (value) {
    case LevelInfoSuperscriptTypeEnum::None: return "None";
    case LevelInfoSuperscriptTypeEnum::New: return "New";
    case LevelInfoSuperscriptTypeEnum::Speical: return "Speical";
    case LevelInfoSuperscriptTypeEnum::Jigsaw: return "Jigsaw";
    case LevelInfoSuperscriptTypeEnum::Animation: return "Animation";
    case LevelInfoSuperscriptTypeEnum::Hot: return "Hot";
    case LevelInfoSuperscriptTypeEnum::Helloween: return "Helloween";
    case LevelInfoSuperscriptTypeEnum::Harlowen: return "Harlowen";
    case LevelInfoSuperscriptTypeEnum::Valentine: return "Valentine";
    case LevelInfoSuperscriptTypeEnum::Wallpaper: return "Wallpaper";
  }
  return std::to_string(static_cast<int32_t>(value));
}

std::string ToString(LevelInfoUnlockEnum value) {
  switch (value) {
    case LevelInfoUnlockEnum::None: return "None";
    case LevelInfoUnlockEnum::Video: return "Video";
  }
  return std::to_string(static_cast<int32_t>(value));
}

std::string ToString(ItemType value) {
  switch (value) {
    case ItemType::Hints: return "Hints";
    case ItemType::Buckets: return "Buckets";
    case ItemType::Levels: return "Levels";
  }
  return std::to_string(static_cast<int32_t>(value));
}

}  // namespace data
