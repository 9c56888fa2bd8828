#pragma once
// Unpacks a picture package held in memory into its folder. The package is a
// password-protected zip (AES or the traditional encryption). Every entry is
// checked before anything is written: an entry whose name is absolute, climbs
// out with "..", or is a link or anything but a plain file or folder refuses
// the whole package, so nothing ever lands outside the folder. A wrong
// password, a damaged archive or an entry that cannot be read or written also
// refuse it; the reader never reports success for a partial unpack.
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace data {

class ZipReadException : public engine::TracedException {
 public:
  using engine::TracedException::TracedException;
};

class ZipReader {
 public:
  // Writes the entries of `archive` under `folder` (created when missing).
  // Throws ZipReadException naming what went wrong (never the password).
  static void ExtractToFolder(std::string_view archive, const std::string& folder, const std::string& password);

  // Whether an entry name may be written under the folder: a relative path of
  // plain components, none of them empty, "." or "..", and no backslash or NUL.
  static bool IsSafeEntryName(std::string_view name);
};

}  // namespace data
