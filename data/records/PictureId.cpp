/*
 * Decides whether a picture id may become part of a file or folder name, by its length, a set of
 * allowed ASCII characters and a list of reserved names; the throwing form wraps the same test.
 */
#include "data/records/PictureId.h"

#include <array>

namespace data {

namespace {
constexpr std::array<std::string_view, 6> kReservedNames = {
    "registry", "images", "galleryLevelListCompleted", "galleryLevelListInProgress", "galleryFavourite",
    "gallery_id_list"};
}

bool IsSafePictureId(std::string_view id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  // The whole id has to match, so "images" is refused while "images2" passes.
  for (auto name : kReservedNames) {
    if (id == name) return false;
  }
  return true;
}

UnsafePictureIdException::UnsafePictureIdException(const std::string& id, std::source_location where)
    : engine::TracedException("Unsafe picture id [" + std::string(id.substr(0, 80)) + "]", where) {}

void RequireSafePictureId(std::string_view id) {
  if (!IsSafePictureId(id)) throw UnsafePictureIdException(std::string(id));
}

}  // namespace data
