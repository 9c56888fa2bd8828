#pragma once
// The one check every picture id passes before it becomes part of a file or
// folder name. Ids arrive from the content server, deep links and files; an id
// holding "/", ".." or NUL would leave the folder, and an id such as
// "registry" or "images" would overwrite the registry or unpack into the
// image cache.

#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace data {

// 1 to 64 characters of A-Z, a-z, 0-9, "-" and "_", and none of the names the
// save and cache folders use for their own files.
bool IsSafePictureId(std::string_view id);

// Thrown where a path would be built from an id that fails the check.
class UnsafePictureIdException : public engine::TracedException {
 public:
  explicit UnsafePictureIdException(const std::string& id,
                                    std::source_location where = std::source_location::current());
};

// Throws UnsafePictureIdException unless IsSafePictureId(id).
void RequireSafePictureId(std::string_view id);

}  // namespace data
