#pragma once
// Whole-file reads and crash-safe writes: a write goes to a temporary file in
// the same folder, is flushed to disk, and is renamed over the old file, so a
// crash leaves either the old or the new content, never a torn file.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Returns false (and logs) when the file could not be written; the old file is untouched then.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Test hook: the next atomic write stops after this many bytes, as a crash would.
void InterruptNextWriteAfter(std::size_t bytes);

}  // namespace engine
