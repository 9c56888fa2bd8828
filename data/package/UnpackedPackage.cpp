/*
 * Compares an unpacked package's boxes file and region image with the areas and size given by the
 * caller, and throws at the first mismatch. The two checks do not depend on each other and may run
 * in either order. Boxes are matched to areas by id; the image is judged by its header, without
 * decoding pixels.
 */
#include "data/package/UnpackedPackage.h"

#include <webp/decode.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "core/LocalFileService.h"
#include "core/Utils.h"

namespace data {
namespace {

constexpr size_t kRegionHeadBytes = 4096;  // enough for the headers of any WebP the generator writes

}  // namespace

void UnpackedPackage::CheckBoxes(const std::string& path, const LevelProgressExtendable::AreaArray& areas, int width,
                                 int height) {
  std::error_code ec;
  // With an error code argument a failed query returns false instead of throwing, so it passes
  // here just as an absent file does.
  if (!std::filesystem::exists(path, ec)) return;
  auto text = core::LocalFileService::ReadAllBytes(path);
  if (!text) throw std::invalid_argument("The boxes file cannot be read");
  std::vector<core::BBox> boxes;
  try {
    boxes = core::Utils::ParseBBoxes(*text);
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string("The boxes file is malformed: ") + e.what());
  }
  std::set<int32_t> areaIds;
  for (const auto& area : areas) areaIds.insert(area->index);
  std::set<int32_t> boxed;
  for (const core::BBox& box : boxes) {
    const std::string which = "The box of area " + std::to_string(box.areaId);
    if (!areaIds.count(box.areaId)) throw std::invalid_argument(which + " names no area of the picture");
    if (!boxed.insert(box.areaId).second) throw std::invalid_argument(which + " is given twice");
    // Both edges are inclusive: in a region 100 wide maxX may be at most 99, and minX equal to
    // maxX is a box one pixel wide.
    if (box.minX < 0 || box.minX > box.maxX || box.maxX >= width || box.minY < 0 || box.minY > box.maxY ||
        box.maxY >= height)
      throw std::invalid_argument(which + " is not inside the " + std::to_string(width) + " x " +
                                  std::to_string(height) + " region");
    // Inclusive edges add one per side: x from 2 to 4 and y from 5 to 6 give 3 * 2 = 6 cells.
    // Widening before the arithmetic keeps the product from overflowing 32 bits.
    const int64_t cells = (int64_t{box.maxX} - box.minX + 1) * (int64_t{box.maxY} - box.minY + 1);
    if (box.pixelCount < 1 || box.pixelCount > cells)
      throw std::invalid_argument(which + " counts " + std::to_string(box.pixelCount) + " pixels");
  }
  // Every boxed id is known and unique by now, so the counts can differ only when some area has no
  // box.
  if (boxed.size() != areaIds.size())
    throw std::invalid_argument("The boxes file has " + std::to_string(boxed.size()) + " boxes for " +
                                std::to_string(areaIds.size()) + " areas");
}

void UnpackedPackage::CheckRegionImage(const std::string& path, int width, int height) {
  // Every stored picture is checked when the app starts, so only the file's head is read: the size of a
  // plain or lossless WebP lies in its first 30 bytes. An extended file may need more, then it is read whole.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::invalid_argument("The package has no region image");
  std::string head(kRegionHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer puts the stream in a failed state, but gcount still tells how
  // much arrived.
  head.resize(static_cast<size_t>(in.gcount()));
  int fileWidth = 0, fileHeight = 0;
  auto readSize = [&](const std::string& bytes) {
    return WebPGetInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &fileWidth, &fileHeight) != 0;
  };
  bool known = readSize(head);
  // A head below 4096 bytes was already the whole file, so a second read could add nothing.
  if (!known && head.size() == kRegionHeadBytes) {
    auto whole = core::LocalFileService::ReadAllBytes(path);
    known = whole && readSize(*whole);
  }
  if (!known) throw std::invalid_argument("The region image is not a WebP image");
  if (fileWidth != width || fileHeight != height)
    throw std::invalid_argument("The region image is " + std::to_string(fileWidth) + " x " +
                                std::to_string(fileHeight) + ", the picture " + std::to_string(width) + " x " +
                                std::to_string(height));
}

}  // namespace data
