#pragma once
// The bounding box of one area of a picture's region image, as stored in the
// picture's box file.

#include <cstdint>

namespace core {

struct BBox {
  int32_t areaId = 0;
  int32_t pixelCount = 0;
  int32_t minX = 0;
  int32_t maxX = 0;
  int32_t minY = 0;
  int32_t maxY = 0;
  bool operator==(const BBox&) const = default;
};

}  // namespace core
