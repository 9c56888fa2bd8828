#include "data/package/ZipReader.h"

#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace data {
namespace {

struct ArchiveCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string ErrorText(zip_error_t* error) { return zip_error_strerror(error); }

}  // namespace

bool ZipReader::IsSafeEntryName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  std::string_view rest = name;
  if (rest.back() == '/') rest.remove_suffix(1);  // a folder entry
  while (true) {
    auto slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    rest.remove_prefix(slash + 1);
  }
}

void ZipReader::ExtractToFolder(std::string_view archiveBytes, const std::string& folder, const std::string& password) {
  if (archiveBytes.empty()) throw ZipReadException("The package is empty");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archiveBytes.data(), archiveBytes.size(), 0, &error);
  if (!source) {
    std::string text = ErrorText(&error);
    zip_error_fini(&error);
    throw ZipReadException("The package cannot be read: " + text);
  }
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

  // Check every entry before the first write.
  struct Entry {
    zip_uint64_t index;
    std::string name;
    bool folder;
  };
  std::vector<Entry> entries;
  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0) throw ZipReadException("The package's entries cannot be listed");
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* rawName = zip_get_name(archive.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!rawName) throw ZipReadException("A package entry has no name");
    std::string name = rawName;
    if (!IsSafeEntryName(name)) throw ZipReadException("The package entry \"" + name + "\" would leave its folder");
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive.get(), static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX) {
      mode_t mode = static_cast<mode_t>(attributes >> 16);
      bool plain = mode == 0 || S_ISREG(mode) || S_ISDIR(mode);
      if (!plain) throw ZipReadException("The package entry \"" + name + "\" is not a plain file");
    }
    entries.push_back({static_cast<zip_uint64_t>(i), name, name.back() == '/'});
  }

  namespace fs = std::filesystem;
  const fs::path root = fs::path(folder);
  std::error_code ec;
  fs::create_directories(root, ec);
  if (ec) throw ZipReadException("The folder " + folder + " cannot be made: " + ec.message());
  const fs::path canonicalRoot = fs::weakly_canonical(root);
  for (const Entry& entry : entries) {
    fs::path target = (root / entry.name).lexically_normal();
    // The normalised path must stay below the folder, also through links already on disk.
    fs::path resolved = fs::weakly_canonical(target);
    auto [rootEnd, _] = std::mismatch(canonicalRoot.begin(), canonicalRoot.end(), resolved.begin(), resolved.end());
    if (rootEnd != canonicalRoot.end() || resolved == canonicalRoot)
      throw ZipReadException("The package entry \"" + entry.name + "\" would leave its folder");
    if (entry.folder) {
      fs::create_directories(target, ec);
      if (ec) throw ZipReadException("The folder of \"" + entry.name + "\" cannot be made: " + ec.message());
      continue;
    }
    fs::create_directories(target.parent_path(), ec);
    if (ec) throw ZipReadException("The folder of \"" + entry.name + "\" cannot be made: " + ec.message());
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), entry.index, 0));
    if (!file) {
      throw ZipReadException("The package entry \"" + entry.name +
                             "\" cannot be opened: " + zip_strerror(archive.get()));
    }
    // Written beside the target and renamed over it, so a failed read leaves no torn file.
    fs::path temporary = target;
    temporary += ".part";
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) throw ZipReadException("The package entry \"" + entry.name + "\" cannot be written");
      std::vector<char> buffer(1 << 16);
      while (true) {
        zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
        if (n < 0) {
          std::string text = zip_file_strerror(file.get());
          out.close();
          fs::remove(temporary, ec);
          throw ZipReadException("The package entry \"" + entry.name + "\" cannot be read: " + text);
        }
        if (n == 0) break;
        out.write(buffer.data(), n);
      }
      if (!out.flush()) {
        out.close();
        fs::remove(temporary, ec);
        throw ZipReadException("The package entry \"" + entry.name + "\" cannot be written");
      }
    }
    fs::rename(temporary, target, ec);
    if (ec) {
      fs::remove(temporary, ec);
      throw ZipReadException("The package entry \"" + entry.name + "\" cannot be written");
    }
  }
}

}  // namespace data
