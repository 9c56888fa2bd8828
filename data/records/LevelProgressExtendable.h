#pragma once
// A picture's content and the user's work on it: the colour plans and areas
// parsed from the picture package, the filled areas in order, the percentage
// reached, the play time and the favourite mark, plus the addresses of the
// unpacked package files (never stored).
//
// Arrays are shared, as the records hand them on ("the same arrays"): a null
// array pointer is an absent array, and a null element is an absent record.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ImageRenderSpecific.h"
#include "data/records/LevelInfoExtendable.h"
#include "platform/engine/Task.h"

namespace data {

class LevelProgress;

class LevelProgressExtendable {
 public:
  // One colour plan: the plan number (from 1), its colour "#rrggbb" and the ids of its areas.
  struct PlanInfo {
    int32_t index = 0;
    std::string fillColor;
    std::shared_ptr<std::vector<int32_t>> indices;
  };
  // One area: its id, the size of its number and where the number is drawn,
  // in region-image pixels with y counted from the top.
  struct AreaInfo {
    int32_t index = 0;
    float fontSize = 0;
    float centerX = 0;
    float centerY = 0;
  };
  using PlanArray = std::vector<std::shared_ptr<PlanInfo>>;
  using AreaArray = std::vector<std::shared_ptr<AreaInfo>>;

  int32_t playTime = 0;
  // 0 to 100 (100 is finished), or -1 for a record that only holds the favourite mark.
  int32_t percentage = 0;
  std::shared_ptr<PlanArray> plans;  // slot k holds plan number k + 1
  std::shared_ptr<AreaArray> areas;
  std::shared_ptr<std::vector<int32_t>> previousOperation;  // filled area ids, in fill order
  std::shared_ptr<LevelInfoExtendable> levelInfo;
  bool resultNoWatermark = false;
  bool favourite = false;

  engine::Task<> loadTask;
  engine::Task<> saveTask;

  // Set together by the picture model; never stored.
  core::ImageRenderSpecific imageRenderSpecific;
  std::string id;
  std::string detailJson;
  std::string stencilImage;
  std::string textureImage;
  std::string pdfImage;
  std::string bboxFile;

  // "{cacheRoot}/{id}_thumbnail.png" and "{cacheRoot}/{id}_result.png".
  // Throw UnsafePictureIdException for an id that may not name a file.
  std::string thumbnailAddress(const std::string& cacheRoot) const;
  std::string resultAddress(const std::string& cacheRoot) const;
  static std::string ThumbnailAddressOf(const std::string& cacheRoot, const std::string& pictureId);
  static std::string ResultAddressOf(const std::string& cacheRoot, const std::string& pictureId);

  // Takes over plans and areas (the same arrays), percentage,
  // previousOperation, playTime, resultNoWatermark and favourite; with
  // overwriteLevelInfo also levelInfo->CopyFrom(*source.levelInfo).
  void CopyFrom(const LevelProgressExtendable& source, bool overwriteLevelInfo);
  // From the legacy record: new plan and area records (each plan keeping its
  // indices array), percentage, previousOperation, playTime and
  // resultNoWatermark; favourite stays.
  void CopyFrom(const LevelProgress& source, bool overwriteLevelInfo);
};

using PlanInfo = LevelProgressExtendable::PlanInfo;
using AreaInfo = LevelProgressExtendable::AreaInfo;

// Legacy progress record of the earlier format; read only, never written.
class LevelProgress {
 public:
  struct PlanInfo {
    int32_t index = 0;
    std::string fillColor;
    std::shared_ptr<std::vector<int32_t>> indices;
  };
  struct AreaInfo {
    int32_t index = 0;
    float fontSize = 0;
    float centerX = 0;
    float centerY = 0;
  };

  std::string id;
  std::string detailJson;
  std::string stencilImage;
  std::string textureImage;
  std::string pdfImage;
  int32_t playTime = 0;
  int32_t percentage = 0;
  std::shared_ptr<std::vector<std::shared_ptr<PlanInfo>>> plans;
  std::shared_ptr<std::vector<std::shared_ptr<AreaInfo>>> areas;
  std::shared_ptr<std::vector<int32_t>> previousOperation;
  std::shared_ptr<LevelInfo> levelInfo;
  bool resultNoWatermark = false;

  std::string thumbnailAddress(const std::string& cacheRoot) const;
  std::string resultAddress(const std::string& cacheRoot) const;
};

}  // namespace data
