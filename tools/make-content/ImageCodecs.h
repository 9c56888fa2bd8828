#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/make-content/PictureDescription.h"
#include "tools/make-content/RegionMap.h"

namespace tools {

// The images of a package and its thumbnail, made from one region map. All functions throw
// std::runtime_error when an encoder fails.

// Region image: lossless WebP with exact colours, (0, id >> 8, id & 255, 255) per area pixel and
// (0, 0, 0, 0) where there is no area.
std::string EncodeRegionWebP(const RegionMap& map);

// Opaque RGB pixels of the coloured picture: every area in its palette colour, white where there is none.
std::vector<uint8_t> ColoredPixels(const RegionMap& map, const PictureDescription& picture);

// Coloured image: lossy WebP, quality 80, opaque, the canvas size.
std::string EncodeColoredWebP(const std::vector<uint8_t>& rgb, int width, int height);

// 512 x 512 JPEG: the coloured picture with its outline; a wallpaper shows rows [cropTop, cropTop + width).
std::string MakeThumbnailJpeg(const std::vector<uint8_t>& rgb, const PictureDescription& picture);

inline constexpr int kThumbnailSize = 512;

}  // namespace tools
