#pragma once

#include <filesystem>

namespace tools {

// Writes the eight highlight style images, "style1.png" to "style8.png": 64 × 64 white discs whose edge is
// anti-aliased in alpha on a transparent ground. The highlight patterns are drawn from them.
void WriteHighlightStyles(const std::filesystem::path& folder);

}  // namespace tools
