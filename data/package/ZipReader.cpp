/*
 * Unpacks a zip held in memory in several passes over one list of entries. ExtractToFolder fills
 * the list from libzip, resolves the target path of each entry, writes the files into a staging
 * folder and at the end renames them into the target. The bytes of each file flow through a sink
 * that counts and writes them, fed by CopyWithLibzip or, for AES entries, by CopyAes, which
 * decrypts through WinZipAes and inflates. The staging folder goes away on every way out, and when
 * a move fails, the files already moved are taken back through RemoveUnpacked.
 */
#include "data/package/ZipReader.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "data/package/WinZipAes.h"

namespace data {
namespace {

namespace fs = std::filesystem;

constexpr size_t kCopyBytes = 1 << 16;  // one read or inflate step

// zip_discard drops the archive without trying to write changes back, which is all a read-only
// archive needs.
struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Copies the text, because the string libzip returns belongs to the error and dies with
// zip_error_fini. Callers must therefore call this before they finish the error.
std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

// The 0 doubles as the answer "not AES": ExtractToFolder tests for it to choose the road, so
// CopyAes gets only 128, 192 or 256 from here.
int AesKeyBits(zip_uint16_t method) {
  switch (method) {
    case ZIP_EM_AES_128: return 128;
    case ZIP_EM_AES_192: return 192;
    case ZIP_EM_AES_256: return 256;
    default: return 0;
  }
}

// One entry as the checks found it. The first pass fills all but the two paths; `target` follows
// once the root is resolved, and `staged` when the file is written, so it stays empty for a
// folder.
struct Entry {
  zip_uint64_t index;
  std::string name;
  bool folder;
  int aesVersion;         // 1 or 2: decrypted here and checked by its authentication code (and AE-1 by its CRC)
  zip_uint32_t crc;
  zip_uint64_t size;      // unpacked, as the directory says
  zip_uint64_t rawSize;   // stored, with the salt and the code of an AES entry
  zip_uint16_t method;    // compression
  zip_uint16_t encryption;
  fs::path target;
  fs::path staged;
};

using Sink = std::function<void(const char*, size_t)>;

// The libzip road for traditional and unencrypted entries: decrypts, inflates and checks the CRC.
void CopyWithLibzip(zip_t* archive, const Entry& entry, const Sink& sink) {
  // With flag 0 libzip decrypts with the default password set on the archive, so that must be set
  // before any entry is opened.
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, entry.index, 0));
  if (!file) throw ZipReadException("The package entry \"" + entry.name + "\" cannot be opened: " + zip_strerror(archive));
  std::vector<char> buffer(kCopyBytes);
  while (true) {
    zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
    if (n < 0) throw ZipReadException("The package entry \"" + entry.name + "\" cannot be read: " + zip_file_strerror(file.get()));
    if (n == 0) return;
    sink(buffer.data(), static_cast<size_t>(n));
  }
}

// Hands out at most kCopyBytes (65,536) at a time, so the unpacked data is never held whole. The
// loop ends at the stream's own end mark and not merely when the input runs out, which is how a
// truncated entry is noticed.
void Inflate(std::string_view deflated, const Entry& entry, const Sink& sink) {
  // `avail_in` is a uInt; a larger size would be cut by the cast below and only part of the data
  // inflated.
  if (deflated.size() > std::numeric_limits<uInt>::max())
    throw ZipReadException("The package entry \"" + entry.name + "\" is too large");
  z_stream stream{};
  // Negative window bits select raw deflate: zip entries carry no zlib header or trailer, and
  // inflate would reject them if it looked for one.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw ZipReadException("The inflater cannot be set up");
  // Takes over only after the set-up succeeded; inflateEnd then also runs when the sink throws.
  std::unique_ptr<z_stream, int (*)(z_stream*)> owner(&stream, inflateEnd);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
  stream.avail_in = static_cast<uInt>(deflated.size());
  std::vector<char> buffer(kCopyBytes);
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer.data());
    stream.avail_out = static_cast<uInt>(buffer.size());
    status = inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR is refused here too. The output buffer is empty at the start of each round, so
    // no progress means that the input ended before the stream did.
    if (status != Z_OK && status != Z_STREAM_END)
      throw ZipReadException("The package entry \"" + entry.name + "\" cannot be inflated");
    const size_t made = buffer.size() - stream.avail_out;
    if (made == 0 && status == Z_OK && stream.avail_in == 0)
      throw ZipReadException("The package entry \"" + entry.name + "\" is cut short");
    sink(buffer.data(), made);
  }
}

// The AES road: raw bytes from libzip, then the authentication code, the decryption, the inflation and, for
// AE-1, the CRC here. (libzip checks the CRC of AE-2 entries too, which archivers write as zero, and it
// does not check the authentication code of a deflated entry.)
void CopyAes(zip_t* archive, const Entry& entry, const std::string& password, const Sink& sink) {
  if (entry.method != ZIP_CM_STORE && entry.method != ZIP_CM_DEFLATE)
    throw ZipReadException("The package entry \"" + entry.name + "\" uses an unsupported compression");
  // ZIP_FL_ENCRYPTED yields the stored bytes untouched, salt and authentication code included, as
  // Decrypt expects them.
  std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, entry.index, ZIP_FL_ENCRYPTED));
  if (!file) throw ZipReadException("The package entry \"" + entry.name + "\" cannot be opened: " + zip_strerror(archive));
  // ExtractToFolder has already held `rawSize` to the size of the archive, which bounds this
  // allocation.
  std::string raw(entry.rawSize, '\0');
  zip_uint64_t got = 0;
  // zip_fread may return fewer bytes than asked for. Unlike in CopyWithLibzip, a 0 is an error
  // here, since the loop runs only while bytes are still owed.
  while (got < raw.size()) {
    zip_int64_t n = zip_fread(file.get(), raw.data() + got, raw.size() - got);
    if (n <= 0) throw ZipReadException("The package entry \"" + entry.name + "\" is cut short");
    got += static_cast<zip_uint64_t>(n);
  }
  std::string plain;
  // Decrypt does not know which entry it works on, so its message is wrapped with the name here.
  try {
    plain = WinZipAes::Decrypt(raw, password, AesKeyBits(entry.encryption));
  } catch (const ZipReadException& e) {
    throw ZipReadException("The package entry \"" + entry.name + "\" cannot be read: " + e.what());
  }
  uLong crc = crc32(0L, Z_NULL, 0);
  // Both branches below go through this, so the CRC covers the unpacked bytes, which is what the
  // zip field describes. crc32_z takes a size_t, so a stored entry can pass in one call.
  const Sink checked = [&](const char* bytes, size_t n) {
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes), n);
    sink(bytes, n);
  };
  if (entry.method == ZIP_CM_STORE) {
    checked(plain.data(), plain.size());
  } else {
    Inflate(plain, entry, checked);
  }
  // The CRC is complete only after the sink has had every byte. Throwing this late is still in
  // time, because the file lies in the staging folder.
  if (entry.aesVersion == 1 && crc != entry.crc)
    throw ZipReadException("The package entry \"" + entry.name + "\" cannot be read: CRC error");
}

// A fresh, empty folder beside `root`, named after it, so the move into place stays on one file system.
fs::path MakeStagingFolder(const fs::path& root) {
  std::error_code ec;
  fs::create_directories(root.parent_path(), ec);
  if (ec) throw ZipReadException("The folder " + root.parent_path().string() + " cannot be made: " + ec.message());
  // For a root of "/x/pic" the pattern is "/x/.pic.unpacking-XXXXXX". mkdtemp replaces the six X
  // in place and makes the folder, but not its parents, hence the create_directories above.
  std::string pattern = (root.parent_path() / ("." + root.filename().string() + ".unpacking-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw ZipReadException("No folder to unpack into can be made beside " + root.string());
  return pattern;
}

}  // namespace

// Judges the name one component at a time. "a/b/" loses its last slash, then "a" and "b" pass and
// the answer is true; "a/../b" fails at its second component.
bool ZipReader::IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  std::string_view rest = name;
  // Only one slash is dropped, so "a//" becomes "a/" and still fails on the empty component after
  // the slash.
  if (rest.back() == '/') rest.remove_suffix(1);  // a folder entry
  while (true) {
    auto slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

std::vector<std::string> ZipReader::ExtractToFolder(std::string_view archiveBytes, const std::string& folder,
                                                    const std::string& password, const ZipLimits& limits) {
  if (archiveBytes.empty()) throw ZipReadException("The package is empty");
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves ownership of the bytes with the caller. libzip reads them in place, so they must
  // stay valid as long as the archive is open.
  zip_source_t* source = zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &error);
  if (!source) {
    std::string text = ErrorText(&error);
    zip_error_fini(&error);
    throw ZipReadException("The package cannot be read: " + text);
  }
  // An opened archive owns the source and frees it; after a failed open it is still ours, so
  // zip_source_free belongs in the failure branch alone.
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_source_free(source);
    std::string text = ErrorText(&error);
    zip_error_fini(&error);
    throw ZipReadException("The package is not a readable zip archive: " + text);
  }
  zip_error_fini(&error);
  if (zip_set_default_password(archive.get(), password.c_str()) != 0)
    throw ZipReadException("The package's password cannot be set");

  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) throw ZipReadException("The package's entries cannot be listed");
  if (static_cast<uint64_t>(count) > limits.maxEntries)
    throw ZipReadException("The package has " + std::to_string(count) + " entries, more than the " +
                           std::to_string(limits.maxEntries) + " a picture may have");

  // Check every entry before the first write.
  std::vector<Entry> entries;
  std::vector<ZipDirectoryEntry> directory;  // read only when an entry is AES: it tells AE-1 from AE-2
  uint64_t declared = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    // The raw name is asked for because ReadDirectory returns names undecoded too, and the two are
    // compared below.
    const char* rawName = zip_get_name(archive.get(), index, ZIP_FL_ENC_RAW);
    if (!rawName) throw ZipReadException("A package entry has no name");
    std::string name = rawName;
    if (!IsSafeEntryName(name)) throw ZipReadException("The package entry \"" + name + "\" would leave its folder");
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive.get(), index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      // Unix archivers keep the file mode in the upper 16 bits: 0100644 is a regular file and
      // passes, 0120777 is a symbolic link and is refused. A mode of 0 says nothing about the type
      // and passes.
      mode_t mode = static_cast<mode_t>(attributes >> 16);
      bool plain = mode == 0 || S_ISREG(mode) || S_ISDIR(mode);
      if (!plain) throw ZipReadException("The package entry \"" + name + "\" is not a plain file");
    }
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        !(stat.valid & ZIP_STAT_COMP_SIZE) || !(stat.valid & ZIP_STAT_COMP_METHOD) ||
        !(stat.valid & ZIP_STAT_ENCRYPTION_METHOD))
      throw ZipReadException("The package entry \"" + name + "\" cannot be examined");
    // Raw AES data is read whole, so its stored size must be one the archive can hold.
    if (stat.comp_size > archiveBytes.size())
      throw ZipReadException("The package entry \"" + name + "\" runs past the end of the package");
    // `declared` never exceeds the cap, so the subtraction cannot wrap, whereas adding a huge size
    // to the sum could. With a cap of 100 and 70 declared, a size of 40 is more than the 30 left
    // and is refused.
    if (stat.size > limits.maxUnpackedBytes - declared)
      throw ZipReadException("The package unpacks to more than " + std::to_string(limits.maxUnpackedBytes) + " bytes");
    declared += stat.size;
    int aesVersion = 0;
    if (AesKeyBits(stat.encryption_method) != 0) {
      // Read once at most: the size must equal `count`, which is at least 1 inside this loop, so
      // the list is no longer empty for the next AES entry.
      if (directory.empty()) {
        directory = WinZipAes::ReadDirectory(archiveBytes);
        if (directory.size() != static_cast<size_t>(count))
          throw ZipReadException("The package's directory does not match its entries");
      }
      // The two lists are paired by index alone; comparing the names keeps the AES version of one
      // entry from being applied to another.
      if (directory[index].name != name) throw ZipReadException("The package's directory does not match its entries");
      aesVersion = directory[index].aesVersion;
      if (aesVersion != 1 && aesVersion != 2)
        throw ZipReadException("The package entry \"" + name + "\" has an unknown kind of AES encryption");
      if (!(stat.valid & ZIP_STAT_CRC) && aesVersion == 1)
        throw ZipReadException("The package entry \"" + name + "\" cannot be examined");
    }
    entries.push_back({index, name, name.back() == '/', aesVersion, stat.crc, stat.size, stat.comp_size,
                       static_cast<zip_uint16_t>(stat.comp_method), stat.encryption_method, {}, {}});
  }

  fs::path root = fs::path(folder);
  // A path such as "a/b/" has no filename part and becomes "a/b". MakeStagingFolder needs both the
  // name and the parent of the root.
  if (!root.has_filename()) root = root.parent_path();
  std::error_code ec;
  // Resolves links in the part of the path that exists and accepts a missing rest, as the folder
  // may not have been made yet.
  const fs::path canonicalRoot = fs::weakly_canonical(root, ec);
  if (ec) throw ZipReadException("The folder " + folder + " cannot be resolved: " + ec.message());
  for (Entry& entry : entries) {
    entry.target = (root / entry.name).lexically_normal();
    // The normalised path must stay below the folder, also through links already on disk.
    fs::path resolved = fs::weakly_canonical(entry.target, ec);
    // Compares whole components, not characters: below "/a/b", the path "/a/b/c" matches to the
    // root's end, while "/a/bc" stops at "bc" and is refused.
    auto [rootEnd, _] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), resolved.begin(), resolved.end());
    if (ec || rootEnd != canonicalRoot.end() || resolved == canonicalRoot)
      throw ZipReadException("The package entry \"" + entry.name + "\" would leave its folder");
  }

  const fs::path staging = MakeStagingFolder(root);
  // Runs on success as well, when only emptied folders are left in it. It swallows errors because
  // a destructor may run while an exception is already under way.
  struct StagingRemover {
    fs::path path;
    ~StagingRemover() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } remover{staging};

  uint64_t written = 0;
  for (Entry& entry : entries) {
    // Folders are made only during the move, so an entry for an empty folder still appears in the
    // target.
    if (entry.folder) continue;
    entry.staged = staging / entry.name;
    fs::create_directories(entry.staged.parent_path(), ec);
    if (ec) throw ZipReadException("The folder of \"" + entry.name + "\" cannot be made: " + ec.message());
    std::ofstream out(entry.staged, std::ios::binary | std::ios::trunc);
    if (!out) throw ZipReadException("The package entry \"" + entry.name + "\" cannot be written");
    uint64_t entryBytes = 0;
    Sink sink = [&](const char* bytes, size_t n) {
      // Counted as written, not as declared: a directory that understates a size must not fill the disk either.
      if (n > limits.maxUnpackedBytes - written)
        throw ZipReadException("The package unpacks to more than " + std::to_string(limits.maxUnpackedBytes) + " bytes");
      written += n;
      entryBytes += n;
      out.write(bytes, static_cast<std::streamsize>(n));
    };
    if (entry.aesVersion != 0) {
      CopyAes(archive.get(), entry, password, sink);
    } else {
      CopyWithLibzip(archive.get(), entry, sink);
    }
    // Catches a shortfall as well as an excess, so the sizes summed up in the first pass hold for
    // what was really written.
    if (entryBytes != entry.size)
      throw ZipReadException("The package entry \"" + entry.name + "\" is not the size its directory gives");
    // The sink does not test its writes. A failed one leaves the stream in a failed state, and the
    // flush brings out errors of data still buffered, such as a full disk, before anything is
    // moved.
    if (!out.flush()) throw ZipReadException("The package entry \"" + entry.name + "\" cannot be written");
  }

  // Every entry has been read: move them into place.
  std::vector<std::string> placed;
  // Always throws, so the code after a call to it is not reached on failure.
  auto fail = [&](const std::string& message) {
    RemoveUnpacked(placed, root.string());
    throw ZipReadException(message);
  };
  for (const Entry& entry : entries) {
    fs::create_directories(entry.folder ? entry.target : entry.target.parent_path(), ec);
    if (ec) fail("The folder of \"" + entry.name + "\" cannot be made: " + ec.message());
    if (entry.folder) continue;
    fs::rename(entry.staged, entry.target, ec);
    if (ec) fail("The package entry \"" + entry.name + "\" cannot be written: " + ec.message());
    // Added only after the rename succeeded, so that `fail` removes just the files this call has
    // put there.
    placed.push_back(entry.target.string());
  }
  return placed;
}

// For the folder "/p" and the file "/p/a/b/x.png" this removes the file, then tries "/p/a/b",
// "/p/a" and "/p". The climb is repeated for each file, so a shared folder goes once its last file
// has gone.
void ZipReader::RemoveUnpacked(const std::vector<std::string>& files, const std::string& folder) {
  fs::path root = fs::path(folder);
  if (!root.has_filename()) root = root.parent_path();
  root = root.lexically_normal();
  std::error_code ec;
  for (const std::string& file : files) {
    // remove() returns false without an error for a file that does not exist, so a file already
    // gone is not logged.
    if (!fs::remove(file, ec) && ec) engine::LogError("An unpacked file cannot be removed: " + file + ": " + ec.message());
    // Folders the package made, deepest first; remove() leaves any that still hold something.
    for (fs::path parent = fs::path(file).lexically_normal().parent_path();
         parent.string().starts_with(root.string()) && parent != parent.parent_path(); parent = parent.parent_path()) {
      fs::remove(parent, ec);
      if (parent == root) break;
    }
  }
  // Covers an empty list, where the loop above never reaches the root.
  fs::remove(root, ec);
}

}  // namespace data
