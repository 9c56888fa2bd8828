#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/make-content/Geometry.h"

namespace tools {

// One drawable element of a picture, already flattened and placed on the canvas. Fills are painted in list
// order, a later one covering an earlier one; lines cut the fills they cross into separate areas.
struct PictureElement {
  enum class Role { Fill, Line };
  Role role = Role::Fill;
  std::vector<Polyline> paths;  // fills: closed subpaths, even-odd rule; lines: polylines
  bool closed = true;           // lines only: whether each polyline returns to its start
  int color = -1;               // fills: palette index
  int parent = -1;              // lines: index of the fill the line is clipped to, or -1
  bool outline = true;          // whether the outline draws this element's edge
  double width = 0;             // lines: stroke width in pixels
  BoundingBox bounds;
};

// A point whose area takes the given colour, overriding the colour of the fill it lies in.
struct PaintSeed {
  Point at;
  int color = -1;
};

// What content/pictures/<name>.json describes: the package's id and kind, the palette, and the line art.
struct PictureDescription {
  std::string name;
  std::string id;
  std::string sizeType = "normal";
  std::string imageType = "colored";
  std::string encryption = "aes256";
  int width = 0;
  int height = 0;
  std::vector<std::string> palette;  // "#rrggbb", lower case
  double strokeWidth = 6;
  std::vector<PictureElement> elements;
  std::vector<PaintSeed> paints;
  std::optional<std::string> zipAsset;
  std::optional<std::string> thumbnailAsset;
  int cropTop = 0;  // wallpapers: first row of the square thumbnail window
  bool boxes = true;  // whether the package carries the boxes file "b"
};

// Canvas sizes of the region and coloured images for a size type; false for an unknown type.
bool StencilSizeFor(const std::string& sizeType, int& width, int& height);

// Throws std::runtime_error naming the picture and the element when the description is malformed.
PictureDescription ParsePicture(const nlohmann::json& json, const std::string& name);
PictureDescription LoadPicture(const std::filesystem::path& file);

}  // namespace tools
