#pragma once
// The enumerations the picture records and the inventory share. Values are
// stored and sent as their numbers; a number outside the list (the server's
// unlock code 4, for instance) is carried through unchanged.

#include <cstdint>
#include <string>

namespace data {

// The badge shown on a picture.
enum class LevelInfoSuperscriptTypeEnum : int32_t {
  None = 0,
  New = 1,
  Speical = 2,
  Jigsaw = 3,
  Animation = 4,
  Hot = 5,
  Helloween = 6,
  Harlowen = 7,
  Valentine = 8,
  Wallpaper = 9,
};

// How a picture is offered: one bit each, not counted from 0.
enum class LevelInfoUnlockEnum : int32_t {
  None = 1,
  Video = 2,
};

enum class ItemType : int32_t {
  Hints = 0,
  Buckets = 1,
  Levels = 2,
};

// The member's name, or the decimal number for a value outside the list.
std::string ToString(LevelInfoSuperscriptTypeEnum value);
std::string ToString(LevelInfoUnlockEnum value);
std::string ToString(ItemType value);

}  // namespace data
