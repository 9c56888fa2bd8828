/*
 * Gives the app its data folders and whole-file reads, writes and deletes. The folder paths are
 * worked out and created on first use, then cached, with the three subfolders built on the main
 * root. Failures are mostly thrown as filesystem errors.
 */
#include "core/LocalFileService.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "platform/engine/Device.h"
#include "platform/engine/Log.h"

namespace core {

namespace fs = std::filesystem;

namespace {

// Drops trailing slashes so that Root can append "/cached" without doubling one; a lone "/" is
// kept.
std::string Normalised(const fs::path& p) {
  std::string s = p.lexically_normal().generic_string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

// Calling the getters creates the folders up front. If one throws, Confirm is not reached.
void LocalFileService::Init(std::any) {
  localFileRoot();
  cacheRoot();
  localAssetRoot();
  saveRoot();
  initState.Confirm();
}

const std::string& LocalFileService::localFileRoot() {
  if (!localFileRoot_) {
    auto& device = engine::Device::Get();
    fs::path root = !device.persistentDataPath.empty() ? fs::path(device.persistentDataPath)
                                                       : fs::path(device.dataPath) / ".." / "GameData";
    localFileRoot_ = Normalised(fs::absolute(root));
    CreateDirectory(*localFileRoot_);
  }
  return *localFileRoot_;
}

const std::string& LocalFileService::Root(std::optional<std::string>& slot, const char* sub) {
  if (!slot) {
    slot = localFileRoot() + sub;
    CreateDirectory(*slot);
  }
  return *slot;
}

const std::string& LocalFileService::cacheRoot() { return Root(cacheRoot_, "/cached"); }
const std::string& LocalFileService::localAssetRoot() { return Root(localAssetRoot_, "/local"); }
const std::string& LocalFileService::saveRoot() { return Root(saveRoot_, "/saved"); }

void LocalFileService::CreateDirectory(const std::string& directoryAddress) {
  fs::create_directories(directoryAddress);
}

std::optional<std::string> LocalFileService::ReadAllBytes(const std::string& fileAddress) {
  std::ifstream in(fileAddress, std::ios::binary);
  // Any failure to open gives no value, not just a missing file; an empty file gives an empty
  // string.
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw fs::filesystem_error("read failed", fileAddress, std::make_error_code(std::errc::io_error));
  return bytes;
}

void LocalFileService::WriteAllBytes(std::string_view data, const std::string& fileAddress) {
  fs::path target(fileAddress);
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  if (!fs::is_directory(folder))
    throw fs::filesystem_error("folder does not exist", folder, std::make_error_code(std::errc::no_such_file_or_directory));
  // A unique temporary name in the target's folder, so the rename is atomic.
  std::string pattern = (folder / (target.filename().string() + ".XXXXXX.tmp")).string();
  // The 4 is the length of ".tmp". The call writes the chosen name back into pattern, which the
  // rename and clean-up then use.
  int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) throw fs::filesystem_error("cannot create a temporary file", folder, std::error_code(errno, std::generic_category()));
  auto fail = [&](const char* what) {
    // errno is saved first because close and unlink may change it.
    std::error_code ec(errno, std::generic_category());
    ::close(fd);
    ::unlink(pattern.c_str());
    throw fs::filesystem_error(what, target, ec);
  };
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    // A write may take only part of the data: if 6 of 10 bytes go out, the loop continues with the
    // last 4.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write failed");
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename, so the target name is not given to content still
  // waiting to be written.
  if (::fsync(fd) != 0) fail("flush failed");
  ::close(fd);
  std::error_code ec;
  fs::rename(pattern, target, ec);
  if (ec) {
    ::unlink(pattern.c_str());
    throw fs::filesystem_error("rename failed", target, ec);
  }
}

void LocalFileService::DeleteFile(const std::string& fileAddress) {
  std::error_code ec;
  fs::remove(fileAddress, ec);
  // Deleting a file that does not exist counts as success.
  if (ec && ec != std::errc::no_such_file_or_directory) throw fs::filesystem_error("delete failed", fileAddress, ec);
}

}  // namespace core
