#include "data/records/LevelInfoExtendablePack.h"

namespace data {

void LevelInfoExtendablePack::CopyFrom(const LevelInfoExtendable& level) {
  id = level.id;
  sizeType = level.sizeType;
  imageType = level.imageType;
  superscriptType = static_cast<int32_t>(level.superscriptType);
  unlockType = static_cast<int32_t>(level.unlockType);
  thumbnailImageAddress = level.thumbnailImageAddress;
  zipAddress = level.zipAddress;
  onlineDate = level.onlineDate;
  thumbnailClipPos = level.thumbnailClipPos;
  categories = level.categories;
}

void LevelInfoExtendablePack::CopyTo(LevelInfoExtendable& level) const {
  level.id = id.value_or("");
  level.sizeType = sizeType;
  level.imageType = imageType;
  // Any number becomes the value of that number, defined or not.
  level.superscriptType = static_cast<LevelInfoSuperscriptTypeEnum>(superscriptType);
  level.unlockType = static_cast<LevelInfoUnlockEnum>(unlockType);
  level.thumbnailImageAddress = thumbnailImageAddress;
  level.zipAddress = zipAddress;
  level.onlineDate = onlineDate;
  level.thumbnailClipPos = thumbnailClipPos;
  level.categories = categories;
}

std::vector<std::shared_ptr<LevelInfoExtendablePack>> LevelInfoExtendablePack::ToLevelInfoExtendablePackList(
    const std::vector<std::shared_ptr<LevelInfoExtendable>>& levelList) {
  std::vector<std::shared_ptr<LevelInfoExtendablePack>> packs;
  packs.reserve(levelList.size());
  for (const auto& level : levelList) {
    auto pack = std::make_shared<LevelInfoExtendablePack>();
    if (level) pack->CopyFrom(*level);
    packs.push_back(std::move(pack));
  }
  return packs;
}

std::vector<std::shared_ptr<LevelInfoExtendable>> LevelInfoExtendablePack::ToLevelInfoExtendableList(
    const std::vector<std::shared_ptr<LevelInfoExtendablePack>>& levelPackList) {
  std::vector<std::shared_ptr<LevelInfoExtendable>> levels;
  levels.reserve(levelPackList.size());
  for (const auto& pack : levelPackList) {
    auto level = std::make_shared<LevelInfoExtendable>();
    if (pack) pack->CopyTo(*level);
    levels.push_back(std::move(level));
  }
  return levels;
}

}  // namespace data
