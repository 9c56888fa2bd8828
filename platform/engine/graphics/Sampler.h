#pragma once
// Texture reads for shaders: point, bilinear and trilinear filtering, clamp
// and repeat wrapping, mip level selection from the uv gradients.
//
// A sampler is made for one texture and one run of pixels of a triangle: the
// uv change per pixel (constant under affine interpolation) fixes the mip
// level: log2 of the larger texel step per screen pixel, plus the texture's
// mip bias, clamped to the levels present. Point and bilinear use the
// nearest level; trilinear mixes the two nearest.
//
// Texel centres sit at (i + 0.5) / size. An unbound sampler reads opaque
// white, so a shader without a texture shows its vertex colour.

#include <array>
#include <cstring>

#include "platform/engine/Math.h"
#include "platform/engine/graphics/Texture.h"

namespace engine {

struct SamplerState {
  FilterMode filter = FilterMode::Bilinear;
  TextureWrapMode wrap = TextureWrapMode::Clamp;
  float mipBias = 0;

  static SamplerState Of(const Texture& texture) {
    return {texture.filterMode, texture.wrapMode, texture.mipMapBias};
  }
};

// log2 of the larger texel step per pixel for these uv gradients, before bias.
float MipLevelOf(int width, int height, Vector2 uvPerPixelX, Vector2 uvPerPixelY);

class TextureSampler {
 public:
  TextureSampler() = default;
  // With the texture's own filter, wrap and mip bias.
  TextureSampler(const Texture* texture, Vector2 uvPerPixelX, Vector2 uvPerPixelY);
  // With settings that override the texture's (a shader that always reads a
  // texture one way).
  TextureSampler(const Texture* texture, const SamplerState& state, Vector2 uvPerPixelX, Vector2 uvPerPixelY);

  bool bound() const { return first_ != nullptr; }
  // The level read (the nearer one for trilinear).
  int level() const { return levelIndex_; }
  // The pixels of that level (null when unbound), whether a second level is
  // mixed in, and the filter and wrap in force.
  const MipLevel* levelPixels() const { return first_; }
  bool mixesTwoLevels() const { return second_ != nullptr; }
  FilterMode filter() const { return filter_; }
  TextureWrapMode wrap() const { return wrap_; }

  Color Sample(Vector2 uv) const {
    // Bilinear without mips is by far the most common read; keep it inline.
    if (filter_ == FilterMode::Bilinear && first_) return Bilinear(*first_, wrap_, uv);
    return SampleOther(uv);
  }

  // Reads `count` pixels along an affine run, uv_i = uvStart + uvStep · i,
  // into per-channel arrays. The same values as Sample, faster.
  void SampleRun(Vector2 uvStart, Vector2 uvStep, int count, float* r, float* g, float* b, float* a) const;

  // Single-level reads, for shaders and tests that address a level directly.
  static Color Point(const MipLevel& level, TextureWrapMode wrap, Vector2 uv);
  static inline Color Bilinear(const MipLevel& level, TextureWrapMode wrap, Vector2 uv);

 private:
  Color SampleOther(Vector2 uv) const;

  const MipLevel* first_ = nullptr;
  const MipLevel* second_ = nullptr;  // trilinear's other level, or null
  float mix_ = 0;
  int levelIndex_ = 0;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
};

namespace sampler_detail {

// Byte channel values as floats 0..1, shared by sampling and blending.
inline const std::array<float, 256>& ByteToFloat() {
  static const std::array<float, 256> table = [] {
    std::array<float, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<float>(i) / 255.0f;
    return t;
  }();
  return table;
}

// Keeps coordinates finite and within int range; NaN reads the first texel.
inline float Tame(float v) {
  if (!(v > -1e7f)) return -1e7f;
  if (!(v < 1e7f)) return 1e7f;
  return v;
}

inline int FloorToInt(float v) {
  int i = static_cast<int>(v);
  return i - (v < static_cast<float>(i) ? 1 : 0);
}

// Indices of two neighbouring texels along one axis.
inline void Neighbours(int i, int size, TextureWrapMode wrap, int& a, int& b) {
  if (i >= 0 && i + 1 < size) {
    a = i;
    b = i + 1;
  } else if (wrap == TextureWrapMode::Repeat) {
    a = i % size;
    if (a < 0) a += size;
    b = a + 1 == size ? 0 : a + 1;
  } else {
    a = i < 0 ? 0 : (i >= size ? size - 1 : i);
    b = i + 1 < 0 ? 0 : (i + 1 >= size ? size - 1 : i + 1);
  }
}

}  // namespace sampler_detail

// Interpolates in byte units and divides by 255 once; SampleRun's vector path
// does the same operations in the same order, so they agree bit for bit.
inline Color TextureSampler::Bilinear(const MipLevel& level, TextureWrapMode wrap, Vector2 uv) {
  using namespace sampler_detail;
  float fx = Tame(uv.x * static_cast<float>(level.width) - 0.5f);
  float fy = Tame(uv.y * static_cast<float>(level.height) - 0.5f);
  int ix = FloorToInt(fx), iy = FloorToInt(fy);
  float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
  int x0, x1, y0, y1;
  Neighbours(ix, level.width, wrap, x0, x1);
  Neighbours(iy, level.height, wrap, y0, y1);
  const size_t row0 = static_cast<size_t>(y0) * level.width, row1 = static_cast<size_t>(y1) * level.width;
  const Color32 p00 = level.Get(row0 + x0), p10 = level.Get(row0 + x1);
  const Color32 p01 = level.Get(row1 + x0), p11 = level.Get(row1 + x1);
  auto channel = [&](uint8_t a8, uint8_t b8, uint8_t c8, uint8_t d8) {
    float a = a8, b = b8, c = c8, d = d8;
    float bottom = a + (b - a) * tx, top = c + (d - c) * tx;
    return (bottom + (top - bottom) * ty) / 255.0f;
  };
  return {channel(p00.r, p10.r, p01.r, p11.r), channel(p00.g, p10.g, p01.g, p11.g),
          channel(p00.b, p10.b, p01.b, p11.b), channel(p00.a, p10.a, p01.a, p11.a)};
}

}  // namespace engine
