#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make-content/PictureDescription.h"

namespace tools {

// One fillable area of a picture: its id (1 and up), palette colour, box and number placement.
struct Area {
  int id = 0;
  int color = -1;
  int64_t pixelCount = 0;
  int minX = 0, maxX = 0, minY = 0, maxY = 0;  // inclusive, y counted from the top
  double centerX = 0, centerY = 0;             // region pixels, y counted from the top
  int fontSize = 5;
  double radius = 0;  // distance from the centre to the nearest other area, in pixels
};

// The rasterised picture: an area id for every pixel (0 = no area), without anti-aliasing, and the areas
// themselves. Built from the same flattened geometry the outline is drawn from, so the two always agree.
struct RegionMap {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> ids;  // row by row, top row first
  std::vector<Area> areas;    // areas[k].id == k + 1
  int mergedSlivers = 0;      // areas too small to fill that were joined to a neighbour
};

// Areas narrower than this (twice the distance from the widest point to the edge) or smaller than
// kMinAreaPixels are joined to the neighbour they share the longest border with.
inline constexpr double kMinAreaRadius = 4.0;
inline constexpr int64_t kMinAreaPixels = 150;

// Throws std::runtime_error when a paint seed misses every area or the picture has no area at all.
RegionMap BuildRegionMap(const PictureDescription& picture);

// Even-odd scanline fill of closed polygons, sampled at pixel centres: calls span(y, x0, x1) for every run of
// covered pixels [x0, x1) of each row inside the canvas.
template <typename Span>
void FillPolygons(const std::vector<Polyline>& polygons, int width, int height, Span&& span);

}  // namespace tools

#include "tools/make-content/RegionMapFill.inl"
