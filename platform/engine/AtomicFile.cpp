/*
 * Replaces a file by filling a temporary one, syncing it and renaming it over the target, so the
 * target is not touched before the last step. An armed interruption is used up by the next write
 * that opens its temporary file.
 */
#include "platform/engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

namespace engine {

namespace {
// -1 means nothing is armed; 0 is a real value that stops before the first byte.
std::atomic<long long> g_interruptAfter{-1};
}

void InterruptNextWriteAfter(std::size_t bytes) { g_interruptAfter = static_cast<long long>(bytes); }

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path tmp = path;
  // Appended to the full name, so "a.json" becomes "a.json.tmp" in the same folder; a rename is
  // atomic only within one file system.
  tmp += ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    LogError("Could not write " + path.string() + ": " + std::strerror(errno));
    return false;
  }
  std::size_t limit = bytes.size();
  long long interrupt = g_interruptAfter.exchange(-1);
  if (interrupt >= 0) limit = std::min<std::size_t>(limit, static_cast<std::size_t>(interrupt));
  std::size_t written = 0;
  while (written < limit) {
    // write may accept fewer bytes than asked, so the loop continues from what was taken.
    ssize_t n = ::write(fd, bytes.data() + written, limit - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      LogError("Could not write " + path.string() + ": " + std::strerror(errno));
      ::close(fd);
      std::filesystem::remove(tmp, ec);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  if (interrupt >= 0) {
    // Simulated crash: the temporary file stays half written and is never renamed.
    ::close(fd);
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    LogError("Could not write " + path.string() + ": " + std::strerror(errno));
    std::filesystem::remove(tmp, ec);
    return false;
  }
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    LogError("Could not replace " + path.string() + ": " + ec.message());
    // This call overwrites ec, so the rename error is logged first.
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return out.str();
}

}  // namespace engine
