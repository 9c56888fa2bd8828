#pragma once
// Pixel formats, filter modes and wrap modes of textures, and the quantisation
// that makes the narrow formats keep exactly what their bits can hold.
//
// RGBA32 texels take four bytes in memory; the 16-bit formats take two, packed
// as their bits say (an outline page needs half the memory). Reading a packed
// texel expands it to the 8-bit colour the format stands for, so sampling,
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

// Bytes a texel of the format takes in memory: 4 or 2.
constexpr int BytesPerTexel(TextureFormat format) { return format == TextureFormat::RGBA32 ? 4 : 2; }

enum class FilterMode {
  Point,      // nearest texel of the nearest mip level
  Bilinear,   // four texels of the nearest mip level
  Trilinear,  // bilinear in the two nearest mip levels, mixed
};

enum class TextureWrapMode {
  Clamp,   // coordinates outside 0..1 take the edge texel
  Repeat,  // coordinates wrap around
};

// The bits of a channel's nearest level, round(v × (2^bits − 1) / 255), and
// the 8-bit value a level stands for, round(q × 255 / (2^bits − 1)).
constexpr int PackChannel(uint8_t v, int bits) {
  const int levels = (1 << bits) - 1;
  return (v * levels * 2 + 255) / (2 * 255);
}
constexpr uint8_t ExpandChannel(int q, int bits) {
  const int levels = (1 << bits) - 1;
  return static_cast<uint8_t>((q * 255 * 2 + levels) / (2 * levels));
}

// Round-to-nearest reduction of an 8-bit channel to `bits` bits and back.
constexpr uint8_t QuantiseChannel(uint8_t v, int bits) { return ExpandChannel(PackChannel(v, bits), bits); }

// A colour as a 16-bit texel: RGB565 is r in the top five bits, then g, then
// b; ARGB4444 is a, r, g, b from the top nibble down.
constexpr uint16_t PackTexel16(Color32 c, TextureFormat format) {
  if (format == TextureFormat::RGB565)
    return static_cast<uint16_t>(PackChannel(c.r, 5) << 11 | PackChannel(c.g, 6) << 5 | PackChannel(c.b, 5));
  return static_cast<uint16_t>(PackChannel(c.a, 4) << 12 | PackChannel(c.r, 4) << 8 | PackChannel(c.g, 4) << 4 |
                               PackChannel(c.b, 4));
}
constexpr Color32 UnpackTexel16(uint16_t t, TextureFormat format) {
  if (format == TextureFormat::RGB565)
    return {ExpandChannel(t >> 11, 5), ExpandChannel((t >> 5) & 63, 6), ExpandChannel(t & 31, 5), 255};
  return {static_cast<uint8_t>((t >> 8 & 15) * 17), static_cast<uint8_t>((t >> 4 & 15) * 17),
          static_cast<uint8_t>((t & 15) * 17), static_cast<uint8_t>((t >> 12) * 17)};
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
