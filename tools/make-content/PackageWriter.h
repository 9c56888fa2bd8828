#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/make-content/PictureDescription.h"
#include "tools/make-content/RegionMap.h"

namespace tools {

// Writes the parts of a picture package and the password-protected archive that holds them.

// Lower-case hexadecimal MD5 of the id followed by the key suffix: the package password.
std::string PackagePassword(const std::string& id, const std::string& keySuffix);

// A key suffix is 16 ASCII letters and digits.
bool ValidKeySuffix(const std::string& keySuffix);

// detail.json: one plan per palette colour in use, numbered in palette order; one centre per area.
// Throws std::runtime_error when the picture exceeds what the game can show (149 plans, 16383 areas).
std::string MakeDetailJson(const RegionMap& map, const PictureDescription& picture);

// "b": six integers per area (id, pixels, minX, maxX, minY, maxY) in the order the game would sort them.
std::string MakeBoxes(const RegionMap& map);

struct PackageEntry {
  std::string name;
  std::string bytes;
};

// Writes the archive to a temporary file beside `path`, then renames it into place. Every entry is
// deflated and encrypted with `encryption` ("aes256" or "pkware"), with a fixed modification time.
// Throws std::runtime_error on any libzip failure; `path` is then left untouched.
void WritePackageZip(const std::filesystem::path& path, const std::vector<PackageEntry>& entries,
                     const std::string& password, const std::string& encryption);

}  // namespace tools
