#include "platform/engine/graphics/Sampler.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

const std::array<float, 256>& ByteToFloat() {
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

inline int Wrap(int i, int size, TextureWrapMode wrap) {
  if (wrap == TextureWrapMode::Repeat) {
    int m = i % size;
    return m < 0 ? m + size : m;
  }
  return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

inline Color ToColor(Color32 c) {
  const auto& t = ByteToFloat();
  return {t[c.r], t[c.g], t[c.b], t[c.a]};
}

inline Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

float MipLevelOf(int width, int height, Vector2 dx, Vector2 dy) {
  float ax = dx.x * width, ay = dx.y * height;
  float bx = dy.x * width, by = dy.y * height;
  float sq = std::fmax(ax * ax + ay * ay, bx * bx + by * by);
  if (!(sq > 0)) return -100.0f;  // no change across the pixel: magnified as far as can be
  return 0.5f * std::log2(sq);
}

TextureSampler::TextureSampler(const Texture* texture, Vector2 dx, Vector2 dy)
    : TextureSampler(texture, texture ? SamplerState::Of(*texture) : SamplerState{}, dx, dy) {}

TextureSampler::TextureSampler(const Texture* texture, const SamplerState& state, Vector2 dx, Vector2 dy)
    : filter_(state.filter), wrap_(state.wrap) {
  if (!texture || !texture->HasPixels()) return;
  const auto& levels = texture->levels();
  const int count = static_cast<int>(levels.size());
  if (count == 1) {
    first_ = &levels[0];
    return;
  }
  float lod = MipLevelOf(texture->width(), texture->height(), dx, dy) + state.mipBias;
  if (filter_ == FilterMode::Trilinear) {
    if (lod <= 0) {
      levelIndex_ = 0;
    } else {
      float whole = std::floor(lod);
      levelIndex_ = static_cast<int>(std::fmin(whole, static_cast<float>(count - 1)));
      if (levelIndex_ < count - 1) {
        mix_ = lod - whole;
        if (mix_ > 0) second_ = &levels[levelIndex_ + 1];
      }
    }
  } else {
    levelIndex_ = lod <= 0 ? 0 : static_cast<int>(std::fmin(std::floor(lod + 0.5f), static_cast<float>(count - 1)));
  }
  first_ = &levels[levelIndex_];
}

Color TextureSampler::Point(const MipLevel& level, TextureWrapMode wrap, Vector2 uv) {
  int x = Wrap(static_cast<int>(std::floor(Tame(uv.x * level.width))), level.width, wrap);
  int y = Wrap(static_cast<int>(std::floor(Tame(uv.y * level.height))), level.height, wrap);
  return ToColor(level.at(x, y));
}

Color TextureSampler::Bilinear(const MipLevel& level, TextureWrapMode wrap, Vector2 uv) {
  float fx = Tame(uv.x * level.width - 0.5f), fy = Tame(uv.y * level.height - 0.5f);
  float flx = std::floor(fx), fly = std::floor(fy);
  float tx = fx - flx, ty = fy - fly;
  int ix = static_cast<int>(flx), iy = static_cast<int>(fly);
  int x0 = Wrap(ix, level.width, wrap), x1 = Wrap(ix + 1, level.width, wrap);
  int y0 = Wrap(iy, level.height, wrap), y1 = Wrap(iy + 1, level.height, wrap);
  const Color32* row0 = level.pixels.data() + static_cast<size_t>(y0) * level.width;
  const Color32* row1 = level.pixels.data() + static_cast<size_t>(y1) * level.width;
  Color bottom = Mix(ToColor(row0[x0]), ToColor(row0[x1]), tx);
  Color top = Mix(ToColor(row1[x0]), ToColor(row1[x1]), tx);
  return Mix(bottom, top, ty);
}

Color TextureSampler::Sample(Vector2 uv) const {
  if (!first_) return Color::white();
  switch (filter_) {
    case FilterMode::Point: return Point(*first_, wrap_, uv);
    case FilterMode::Bilinear: return Bilinear(*first_, wrap_, uv);
    case FilterMode::Trilinear: {
      Color a = Bilinear(*first_, wrap_, uv);
      if (!second_) return a;
      return Mix(a, Bilinear(*second_, wrap_, uv), mix_);
    }
  }
  return Color::white();
}

}  // namespace engine
