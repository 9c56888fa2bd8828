#pragma once
// Pixel formats, filter modes and wrap modes of textures, and the quantisation
// that makes the narrow formats keep exactly what their bits can hold.
//
// Every texture stores its texels as 8-bit RGBA in memory; a texture of a
// narrow format holds only values that format can represent, so sampling,
// blending and read-back all see the quantised colours, and outline edges
// drawn from a 4444 texture keep their stepped look.

#include <cstdint>

#include "platform/engine/Math.h"

namespace engine {

enum class TextureFormat {
  RGBA32,    // 8 bits a channel
  RGB565,    // 5, 6 and 5 bits; alpha always opaque
  ARGB4444,  // 4 bits a channel
};

const char* TextureFormatName(TextureFormat format);

enum class FilterMode {
  Point,      // nearest texel of the nearest mip level
  Bilinear,   // four texels of the nearest mip level
  Trilinear,  // bilinear in the two nearest mip levels, mixed
};

enum class TextureWrapMode {
  Clamp,   // coordinates outside 0..1 take the edge texel
  Repeat,  // coordinates wrap around
};

// Round-to-nearest reduction of an 8-bit channel to `bits` bits and back:
// round(v × (2^bits − 1) / 255) expanded with round(q × 255 / (2^bits − 1)).
constexpr uint8_t QuantiseChannel(uint8_t v, int bits) {
  const int levels = (1 << bits) - 1;
  const int q = (v * levels * 2 + 255) / (2 * 255);
  return static_cast<uint8_t>((q * 255 * 2 + levels) / (2 * levels));
}

constexpr Color32 QuantiseToFormat(Color32 c, TextureFormat format) {
  switch (format) {
    case TextureFormat::RGBA32: return c;
    case TextureFormat::RGB565:
      return {QuantiseChannel(c.r, 5), QuantiseChannel(c.g, 6), QuantiseChannel(c.b, 5), 255};
    case TextureFormat::ARGB4444:
      return {QuantiseChannel(c.r, 4), QuantiseChannel(c.g, 4), QuantiseChannel(c.b, 4), QuantiseChannel(c.a, 4)};
  }
  return c;
}

}  // namespace engine
