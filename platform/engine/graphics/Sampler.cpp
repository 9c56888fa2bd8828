/*
 * Chooses the mip level or levels for a run of pixels once, in the constructor, and then reads
 * filtered texels from them. The sampler keeps bare pointers into the texture's levels, so those
 * pixels must outlive it. Single reads that the inline bilinear path does not take go through
 * SampleOther, while SampleRun hands plain bilinear runs to a kernel and loops over Sample for the
 * rest.
 */
#include "platform/engine/graphics/Sampler.h"

#include <array>
#include <cmath>
#include <cstring>

#include "platform/engine/graphics/RasterKernels.h"

namespace engine {

namespace {

using sampler_detail::ByteToFloat;
using sampler_detail::Tame;

// The remainder of a negative index is negative in C++, hence the correction: with size 4, -1
// repeats to 3 and clamps to 0.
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

// Works on squared lengths, so halving the logarithm replaces a square root. A uv step of 1/64
// across 256 texels moves 4 texels: the square is 16 and the level 2.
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
  // `first_` stays null, which makes every read white.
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
      // The limit is applied as a float, before the conversion, so a huge level cannot overflow
      // the int.
      levelIndex_ = static_cast<int>(std::fmin(whole, static_cast<float>(count - 1)));
      if (levelIndex_ < count - 1) {
        mix_ = lod - whole;
        // With four levels, 1.25 reads level 1 mixed a quarter of the way to level 2. An exact 1.0
        // leaves `second_` null, so only one level is read.
        if (mix_ > 0) second_ = &levels[levelIndex_ + 1];
      }
    }
  } else {
    // Rounds to the nearest level: 1.4 gives 1 and 1.5 gives 2.
    levelIndex_ = lod <= 0 ? 0 : static_cast<int>(std::fmin(std::floor(lod + 0.5f), static_cast<float>(count - 1)));
  }
  first_ = &levels[levelIndex_];
}

// With width 4, u = 0.5 lands on texel 2, and u = 1 gives index 4, which clamps to 3 or repeats to
// 0. Tame comes before the cast because converting an out-of-range float to int is undefined.
Color TextureSampler::Point(const MipLevel& level, TextureWrapMode wrap, Vector2 uv) {
  int x = Wrap(static_cast<int>(std::floor(Tame(uv.x * level.width))), level.width, wrap);
  int y = Wrap(static_cast<int>(std::floor(Tame(uv.y * level.height))), level.height, wrap);
  return ToColor(level.Get(x, y));
}

Color TextureSampler::SampleOther(Vector2 uv) const {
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

void TextureSampler::SampleRun(Vector2 uvStart, Vector2 uvStep, int count, float* r, float* g, float* b,
                               float* a) const {
  // The kernel reads 32-bit texels from one level, so packed levels and the other filters take the
  // loop below.
  if (first_ && filter_ == FilterMode::Bilinear && !first_->IsPacked()) {
    // The kernel does the operations of Bilinear in the same order, so the
    // values match it exactly.
    const kernels::BilinearFloatRun run{reinterpret_cast<const uint32_t*>(first_->pixels.data()),
                                        first_->width,
                                        first_->height,
                                        wrap_ == TextureWrapMode::Repeat ? 1 : 0,
                                        uvStart.x,
                                        uvStart.y,
                                        uvStep.x,
                                        uvStep.y};
    kernels::Active().bilinearFloat(run, count, r, g, b, a);
    return;
  }
  for (int i = 0; i < count; ++i) {
    float fi = static_cast<float>(i);
    // Each uv is computed from the index instead of by repeated addition, so rounding errors do
    // not build up along the run.
    Color c = Sample({uvStart.x + uvStep.x * fi, uvStart.y + uvStep.y * fi});
    r[i] = c.r;
    g[i] = c.g;
    b[i] = c.b;
    a[i] = c.a;
  }
}

}  // namespace engine
