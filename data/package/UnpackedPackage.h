#pragma once
// Checks of an unpacked picture package's files against its detail.json, made
// where detail.json is read (on the parsing worker, for a downloaded package
// and for one opened again from the cache), so a package the game could not
// draw is refused as corrupted when the picture is prepared, not found out
// half-way through opening it. Each check throws std::invalid_argument naming
// what is wrong. No shared state.
#include <string>

#include "data/records/LevelProgressExtendable.h"

namespace data {

class UnpackedPackage {
 public:
  // The boxes file, when the package has one ("b" is optional: without it the game works the boxes out
  // from the region image): a whole number of boxes, exactly one for each area of `areas` and none for
  // any other id, each a non-empty box inside a region of `width` x `height` pixels holding at least one
  // and at most all of its pixels.
  static void CheckBoxes(const std::string& path, const LevelProgressExtendable::AreaArray& areas, int width,
                         int height);

  // The region image is a WebP of exactly `width` x `height` pixels. Its pixels are area ids, so an
  // image of another size cannot be scaled to fit: it is refused.
  static void CheckRegionImage(const std::string& path, int width, int height);
};

}  // namespace data
