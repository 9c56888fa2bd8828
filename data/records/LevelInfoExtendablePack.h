#pragma once
// The flat, storable copy of a picture record kept in the offline picture
// lists: the library details with the two enumerations as plain numbers, and
// without the server's tag and test marker, the progress link or the
// thumbnail handle.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/LevelInfoExtendable.h"

namespace data {

class LevelInfoExtendablePack {
 public:
  std::optional<std::string> id;
  std::optional<std::string> sizeType;
  std::optional<std::string> imageType;
  int32_t superscriptType = 0;
  int32_t unlockType = 0;
  std::optional<std::string> thumbnailImageAddress;
  std::optional<std::string> zipAddress;
  engine::DateTime onlineDate;
  float thumbnailClipPos = 0;
  std::optional<std::string> categories;

  void CopyFrom(const LevelInfoExtendable& levelInfoExtendable);
  // The record's tag, test, progress and thumbnail handle are not touched.
  void CopyTo(LevelInfoExtendable& levelInfoExtendable) const;

  static std::vector<std::shared_ptr<LevelInfoExtendablePack>> ToLevelInfoExtendablePackList(
      const std::vector<std::shared_ptr<LevelInfoExtendable>>& levelList);
  // New records (clip 0.5 before the copy), one per pack, in order.
  static std::vector<std::shared_ptr<LevelInfoExtendable>> ToLevelInfoExtendableList(
      const std::vector<std::shared_ptr<LevelInfoExtendablePack>>& levelPackList);
};

}  // namespace data
