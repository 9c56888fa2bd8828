/*
 * Lists the entries of a zip archive from its central directory and decrypts the raw bytes of a
 * single AES entry. The two methods share only the layout constants and the exception type, keep
 * no state and work on views of the caller's bytes. Decrypt goes from password and salt to keys,
 * then through the verifier and the authentication code, and only after both match does it produce
 * plain bytes. Those are the bytes as they were before encryption, so an entry that was compressed
 * first is still compressed.
 */
#include "data/package/WinZipAes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <memory>

#include "data/package/ZipReader.h"

namespace data {
namespace {

// WinZip's AES format, fixed by its published description.
constexpr int kKeyDerivationRounds = 1000;    // PBKDF2-HMAC-SHA1 iterations
constexpr size_t kVerifierBytes = 2;          // password verifier after the salt
constexpr size_t kAuthenticationBytes = 10;   // HMAC-SHA1 over the encrypted data, cut to 10 bytes
constexpr size_t kBlockBytes = 16;            // AES block; the counter is little-endian, starting at 1
constexpr uint16_t kAesExtraField = 0x9901;   // version, "AE", strength, real compression method
constexpr size_t kCountersPerPass = 4096;     // key stream made 64 KB at a time

// Zip record layouts (little-endian), as the zip format describes them.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr size_t kEndBytes = 22;
// The comment length is a 16-bit field, so this is the furthest the end record can stand from its
// usual place.
constexpr size_t kMaxCommentBytes = 0xFFFF;
constexpr size_t kEnd64LocatorBytes = 20;
constexpr size_t kEnd64Bytes = 56;
constexpr size_t kCentralBytes = 46;

// Lets unique_ptr release the context on the throwing paths too.
struct CipherFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

// Assembles a little-endian number of up to 8 bytes: 50 4b gives 0x4b50. The position is tested
// before the subtraction, which would otherwise wrap, and the cast to uint8_t stops bytes above
// 0x7F from being sign-extended.
uint64_t Read(std::string_view bytes, size_t at, size_t width) {
  if (at > bytes.size() || bytes.size() - at < width) throw ZipReadException("The package's directory is cut short");
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) value |= uint64_t(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return value;
}

// ECB serves only as the bare block function. Decrypt builds counter mode on top of it, because
// OpenSSL's own CTR mode counts big-endian and this format counts little-endian.
const EVP_CIPHER* CipherFor(int keyBits) {
  switch (keyBits) {
    case 128: return EVP_aes_128_ecb();
    case 192: return EVP_aes_192_ecb();
    case 256: return EVP_aes_256_ecb();
    default: return nullptr;
  }
}

}  // namespace

std::vector<ZipDirectoryEntry> WinZipAes::ReadDirectory(std::string_view archive) {
  if (archive.size() < kEndBytes) throw ZipReadException("The package has no zip directory");
  size_t end = archive.size() - kEndBytes;
  const size_t lowest = end > kMaxCommentBytes ? end - kMaxCommentBytes : 0;
  // The first try assumes no archive comment; each step back allows for one more comment byte,
  // until the longest possible comment or the start of the archive is reached.
  while (Read(archive, end, 4) != kEndSignature) {
    if (end == lowest) throw ZipReadException("The package has no zip directory");
    --end;
  }
  uint64_t count = Read(archive, end + 10, 2);
  uint64_t offset = Read(archive, end + 16, 4);
  // A field of all ones says that the real value is in the 64-bit end record. Its locator stands
  // directly before the ordinary end record and holds that record's offset at byte 8.
  if (count == 0xFFFF || offset == 0xFFFFFFFF) {
    if (end < kEnd64LocatorBytes || Read(archive, end - kEnd64LocatorBytes, 4) != kEnd64LocatorSignature)
      throw ZipReadException("The package's large-archive directory is missing");
    uint64_t end64 = Read(archive, end - kEnd64LocatorBytes + 8, 8);
    // The offset is compared with a difference rather than added to, since a huge 64-bit value
    // plus 56 could wrap around and pass.
    if (archive.size() < kEnd64Bytes || end64 > archive.size() - kEnd64Bytes || Read(archive, end64, 4) != kEnd64Signature)
      throw ZipReadException("The package's large-archive directory is missing");
    count = Read(archive, end64 + 32, 8);
    offset = Read(archive, end64 + 48, 8);
  }
  // Each entry takes at least a fixed header, so a count the archive cannot hold is refused before the loop.
  if (count > archive.size() / kCentralBytes) throw ZipReadException("The package's directory is cut short");
  std::vector<ZipDirectoryEntry> entries;
  entries.reserve(count);
  // An offset beyond the archive needs no test of its own: the first Read in the loop throws.
  size_t at = offset;
  for (uint64_t k = 0; k < count; ++k) {
    if (Read(archive, at, 4) != kCentralSignature) throw ZipReadException("The package's directory is damaged");
    const size_t nameBytes = Read(archive, at + 28, 2);
    const size_t extraBytes = Read(archive, at + 30, 2);
    const size_t commentBytes = Read(archive, at + 32, 2);
    const size_t name = at + kCentralBytes;
    if (name + nameBytes + extraBytes + commentBytes > archive.size())
      throw ZipReadException("The package's directory is cut short");
    // Version 0 stays when the entry has no usable AES field.
    ZipDirectoryEntry entry{std::string(archive.substr(name, nameBytes)), 0};
    // Each extra field is a 2-byte id, a 2-byte size and that many bytes, so an AES field of size
    // 7 moves the walk on by 11. A size running past the extra area ends the walk but keeps the
    // entry.
    for (size_t field = name + nameBytes, stop = field + extraBytes; field + 4 <= stop;) {
      const uint64_t id = Read(archive, field, 2);
      const size_t size = Read(archive, field + 2, 2);
      if (field + 4 + size > stop) break;
      if (id == kAesExtraField && size >= 7) entry.aesVersion = static_cast<int>(Read(archive, field + 4, 2));
      field += 4 + size;
    }
    entries.push_back(std::move(entry));
    at = name + nameBytes + extraBytes + commentBytes;
  }
  return entries;
}

// The raw bytes are salt, verifier, encrypted data and authentication code. At 256 bits the key
// takes 32 bytes and the salt 16, so 100 raw bytes hold 100 - 16 - 2 - 10 = 72 bytes of data;
// exactly 28 give an empty result.
std::string WinZipAes::Decrypt(std::string_view raw, std::string_view password, int keyBits) {
  const EVP_CIPHER* cipher = CipherFor(keyBits);
  if (!cipher) throw ZipReadException("The package uses an unknown AES strength");
  const size_t keyBytes = static_cast<size_t>(keyBits) / 8;
  const size_t saltBytes = keyBytes / 2;
  if (raw.size() < saltBytes + kVerifierBytes + kAuthenticationBytes)
    throw ZipReadException("An encrypted entry is cut short");
  const std::string_view salt = raw.substr(0, saltBytes);
  const std::string_view verifier = raw.substr(saltBytes, kVerifierBytes);
  const std::string_view data = raw.substr(saltBytes + kVerifierBytes,
                                           raw.size() - saltBytes - kVerifierBytes - kAuthenticationBytes);
  const std::string_view code = raw.substr(raw.size() - kAuthenticationBytes);

  // One derivation gives the AES key, the authentication key and the verifier, in that order.
  std::vector<unsigned char> keys(2 * keyBytes + kVerifierBytes);
  if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()),
                             reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                             kKeyDerivationRounds, static_cast<int>(keys.size()), keys.data()) != 1)
    throw ZipReadException("The package's key cannot be derived");
  // A match here is only an early hint, since about one wrong password in 65,536 has the same two
  // bytes; the authentication code settles it.
  if (CRYPTO_memcmp(keys.data() + 2 * keyBytes, verifier.data(), kVerifierBytes) != 0)
    throw ZipReadException("Wrong password provided");

  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int macBytes = 0;
  // Uses the second part of the derived bytes as its key. SHA-1 gives 20 bytes, of which the first
  // 10 are compared.
  if (!HMAC(EVP_sha1(), keys.data() + keyBytes, static_cast<int>(keyBytes),
            reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac.data(), &macBytes) ||
      macBytes < kAuthenticationBytes)
    throw ZipReadException("The package's authentication code cannot be computed");
  // Checked before decrypting: nothing of a changed entry is ever handed on.
  if (CRYPTO_memcmp(mac.data(), code.data(), kAuthenticationBytes) != 0)
    throw ZipReadException("An encrypted entry fails its authentication code");

  std::unique_ptr<EVP_CIPHER_CTX, CipherFree> context(EVP_CIPHER_CTX_new());
  // The cipher reads only the first keyBytes of keys. Without padding each pass yields exactly as
  // many bytes as it is given.
  if (!context || EVP_EncryptInit_ex(context.get(), cipher, nullptr, keys.data(), nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
    throw ZipReadException("The package's cipher cannot be set up");
  std::string plain(data);
  std::vector<unsigned char> counters(kCountersPerPass * kBlockBytes);
  std::vector<unsigned char> stream(counters.size());
  uint64_t counter = 1;
  for (size_t at = 0; at < plain.size();) {
    // Rounds up to whole blocks: 20 bytes left need (20 + 15) / 16 = 2.
    const size_t blocks = std::min(kCountersPerPass, (plain.size() - at + kBlockBytes - 1) / kBlockBytes);
    std::fill(counters.begin(), counters.end(), 0);
    // The counter runs on across passes, because restarting it would repeat the key stream. Its 8
    // low bytes are written and the upper 8 stay zero from the fill.
    for (size_t b = 0; b < blocks; ++b, ++counter)
      for (size_t i = 0; i < 8; ++i) counters[b * kBlockBytes + i] = static_cast<unsigned char>(counter >> (8 * i));
    int made = 0;
    if (EVP_EncryptUpdate(context.get(), stream.data(), &made, counters.data(), static_cast<int>(blocks * kBlockBytes)) != 1)
      throw ZipReadException("An encrypted entry cannot be decrypted");
    // The last block may be partial: with 20 bytes left, 32 bytes of key stream are made and 12 go
    // unused.
    const size_t n = std::min(plain.size() - at, blocks * kBlockBytes);
    for (size_t i = 0; i < n; ++i) plain[at + i] = static_cast<char>(plain[at + i] ^ stream[i]);
    at += n;
  }
  return plain;
}

}  // namespace data
