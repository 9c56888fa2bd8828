#pragma once
// Unpacks a picture package held in memory into its folder. The package is a
// password-protected zip (AES or the traditional encryption). Every entry is
// checked before anything is written: an entry whose name is absolute, climbs
// out with "..", or is a link or anything but a plain file or folder refuses
// the whole package, so nothing ever lands outside the folder. A wrong
// password, a damaged archive, an entry that cannot be read or written, or a
// package past the caps below also refuse it. The entries are unpacked into a
// fresh folder beside the target and moved in only when all of them have been
// read, so a refused package leaves nothing behind and changes no file that
// was there before. The reader never reports success for a partial unpack.
//
// Integrity: traditional entries are checked by their CRC (libzip); AES
// entries by their authentication code (WinZipAes) and AE-1 entries by their
// CRC as well. The CRC field of an AE-2 entry is zero by design and not read.
// Runs on a worker; no shared state.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace data {

class ZipReadException : public engine::TracedException {
 public:
  using engine::TracedException::TracedException;
};

// A package holds five entries (detail.json, three images, the boxes); other
// entries are written and ignored. Far more than a picture needs, few enough
// that a package of tiny entries cannot fill the folder with files.
inline constexpr uint64_t kMaxPackageEntries = 64;
// A package holds compressed images and a page of line art: the built-in
// pictures unpack to about 100 KB, a detailed one to a few megabytes. 64 MB is
// more than four 2048 x 2048 RGBA images held raw. Deflate packs up to about a
// thousand to one, so without a cap a package of a few hundred kilobytes
// could fill the disk.
inline constexpr uint64_t kMaxUnpackedBytes = 64ull * 1024 * 1024;

struct ZipLimits {
  uint64_t maxEntries = kMaxPackageEntries;
  uint64_t maxUnpackedBytes = kMaxUnpackedBytes;  // sum of the unpacked entries
};

class ZipReader {
 public:
  // Writes the entries of `archive` under `folder` (created when missing) and returns the paths of the
  // files written. Throws ZipReadException naming what went wrong (never the password); the folder is then
  // as it was.
  static std::vector<std::string> ExtractToFolder(std::string_view archive, const std::string& folder,
                                                  const std::string& password, const ZipLimits& limits = {});

  // Removes files an unpack wrote (the list ExtractToFolder returned) and the folders between them and
  // `folder`, `folder` included, that are left empty. Failures are logged, never thrown.
  static void RemoveUnpacked(const std::vector<std::string>& files, const std::string& folder);

  // Whether an entry name may be written under the folder: a relative path of
  // plain components, none of them empty, "." or "..", and no backslash or NUL.
  static bool IsSafeEntryName(std::string_view name);
};

}  // namespace data
