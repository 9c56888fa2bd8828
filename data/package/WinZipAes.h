#pragma once
// The parts of WinZip's AES format that libzip leaves to us. An AES entry is
// either AE-1, whose CRC field holds the CRC of the data, or AE-2, whose CRC
// field is zero by design (archivers that write AES write AE-2) and whose only
// integrity check is the authentication code over the encrypted data. libzip
// checks the CRC of both, so it refuses the AE-2 entries of common archivers,
// it does not check the code of a deflated entry, and it hides the field that
// tells the two apart. ZipReader reads that field here and decrypts AES
// entries itself, checking the code of both and the CRC of AE-1; traditional
// entries stay with libzip. Called on the unpacking worker; no shared state.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace data {

struct ZipDirectoryEntry {
  std::string name;    // as stored, not decoded
  int aesVersion = 0;  // 1 or 2 for WinZip AES, 0 for any other entry
};

class WinZipAes {
 public:
  // The entries of the archive's central directory, in its order (libzip's index order). Throws
  // ZipReadException when the directory cannot be found or runs past the archive.
  static std::vector<ZipDirectoryEntry> ReadDirectory(std::string_view archive);

  // The plain (still compressed) bytes of one AES entry from its raw data: salt, password verifier,
  // encrypted data and authentication code. `keyBits` is 128, 192 or 256. Throws ZipReadException for a
  // wrong password or when the authentication code does not match, so a changed byte never reads back.
  static std::string Decrypt(std::string_view raw, std::string_view password, int keyBits);
};

}  // namespace data
