/*
 * Builds the cache addresses of a picture's thumbnail and result image, and copies progress from
 * one record into another. The address methods of both record classes end in the two static
 * builders, which check the id before joining it to the cache root. The two CopyFrom overloads
 * differ in what they share: the one for the current record hands over the same arrays, the one
 * for the legacy record builds new plan and area records.
 */
#include "data/records/LevelProgressExtendable.h"

#include "data/records/PictureId.h"

namespace data {

std::string LevelProgressExtendable::ThumbnailAddressOf(const std::string& cacheRoot, const std::string& pictureId) {
  RequireSafePictureId(pictureId);
  return cacheRoot + "/" + pictureId + "_thumbnail.png";
}

std::string LevelProgressExtendable::ResultAddressOf(const std::string& cacheRoot, const std::string& pictureId) {
  RequireSafePictureId(pictureId);
  return cacheRoot + "/" + pictureId + "_result.png";
}

std::string LevelProgressExtendable::thumbnailAddress(const std::string& cacheRoot) const {
  return ThumbnailAddressOf(cacheRoot, id);
}

std::string LevelProgressExtendable::resultAddress(const std::string& cacheRoot) const {
  return ResultAddressOf(cacheRoot, id);
}

// Afterwards both records point at the same plan, area and fill-order arrays, so a change made in
// place through one shows in the other.
void LevelProgressExtendable::CopyFrom(const LevelProgressExtendable& source, bool overwriteLevelInfo) {
  plans = source.plans;
  areas = source.areas;
  percentage = source.percentage;
  previousOperation = source.previousOperation;
  playTime = source.playTime;
  resultNoWatermark = source.resultNoWatermark;
  favourite = source.favourite;
  // A null levelInfo on either side leaves this record's info as it was; none is created here.
  if (overwriteLevelInfo && levelInfo && source.levelInfo) levelInfo->CopyFrom(*source.levelInfo);
}

void LevelProgressExtendable::CopyFrom(const LevelProgress& source, bool overwriteLevelInfo) {
  if (source.plans) {
    plans = std::make_shared<PlanArray>();
    for (const auto& p : *source.plans) {
      // A null plan stays a null slot, so the later plans keep their positions. Only the indices
      // vector is still shared with the source.
      plans->push_back(p ? std::make_shared<PlanInfo>(PlanInfo{p->index, p->fillColor, p->indices}) : nullptr);
    }
  } else {
    plans = nullptr;
  }
  if (source.areas) {
    areas = std::make_shared<AreaArray>();
    for (const auto& a : *source.areas) {
      areas->push_back(a ? std::make_shared<AreaInfo>(AreaInfo{a->index, a->fontSize, a->centerX, a->centerY})
                         : nullptr);
    }
  } else {
    areas = nullptr;
  }
  percentage = source.percentage;
  previousOperation = source.previousOperation;
  playTime = source.playTime;
  resultNoWatermark = source.resultNoWatermark;
  if (overwriteLevelInfo && levelInfo && source.levelInfo) levelInfo->CopyFrom(*source.levelInfo);
}

std::string LevelProgress::thumbnailAddress(const std::string& cacheRoot) const {
  return LevelProgressExtendable::ThumbnailAddressOf(cacheRoot, id);
}

std::string LevelProgress::resultAddress(const std::string& cacheRoot) const {
  return LevelProgressExtendable::ResultAddressOf(cacheRoot, id);
}

}  // namespace data
