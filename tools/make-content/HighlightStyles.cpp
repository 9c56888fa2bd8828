/*
 * Draws one anti-aliased white disc, encodes it as PNG once and writes the same bytes under all
 * eight style names, creating the folder if needed and throwing at the first file that fails.
 */
#include "tools/make-content/HighlightStyles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/engine/graphics/ImageCodec.h"

namespace tools {

void WriteHighlightStyles(const std::filesystem::path& folder) {
  constexpr int kSize = 64;
  constexpr int kSamples = 4;  // per axis, for the edge's coverage
  // One pixel less than half the size, so the outermost rows and columns stay fully transparent.
  const double radius = kSize / 2.0 - 1, centre = kSize / 2.0;
  std::vector<engine::Color32> pixels(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples lie at the centres of a 4 by 4 grid within the pixel, measured from the disc's
          // centre.
          const double px = x + (sx + 0.5) / kSamples - centre, py = y + (sy + 0.5) / kSamples - centre;
          inside += px * px + py * py <= radius * radius;
        }
      // Adding half the divisor rounds to nearest: 8 of 16 samples inside give 2048 / 16 = 128,
      // and all 16 give 255.
      const int alpha = (inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples);
      // The colour is white even where alpha is 0, so filtering the image can't bleed a dark rim
      // into the edge.
      pixels[static_cast<size_t>(y) * kSize + x] = engine::Color32(255, 255, 255, static_cast<uint8_t>(alpha));
    }
  const std::vector<uint8_t> png = engine::EncodePng(pixels.data(), kSize, kSize);
  std::filesystem::create_directories(folder);
  for (int i = 1; i <= 8; ++i) {
    const auto path = folder / ("style" + std::to_string(i) + ".png");
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
  }
}

}  // namespace tools
