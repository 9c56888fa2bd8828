#include "platform/engine/graphics/Sampler.h"

#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

using sampler_detail::ByteToFloat;
using sampler_detail::Tame;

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

#if defined(__SSE2__)
// The low 32 bits of each lane's product (SSE2 has no single instruction for it).
inline __m128i MultiplyLow(__m128i a, __m128i b) {
  __m128i even = _mm_mul_epu32(a, b);
  __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}
#endif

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
  int i = 0;
#if defined(__SSE2__)
  if (first_ && filter_ == FilterMode::Bilinear && !first_->IsPacked()) {
    // Four pixels at a time, channel by channel: the operations of Bilinear
    // in the same order, so the values match it exactly.
    const MipLevel& level = *first_;
    const Color32* texels = level.pixels.data();
    const __m128 lane = _mm_set_ps(3, 2, 1, 0);
    const __m128 su = _mm_set1_ps(uvStart.x), sv = _mm_set1_ps(uvStart.y);
    const __m128 du = _mm_set1_ps(uvStep.x), dv = _mm_set1_ps(uvStep.y);
    const __m128 w = _mm_set1_ps(static_cast<float>(level.width)), h = _mm_set1_ps(static_cast<float>(level.height));
    const __m128 half = _mm_set1_ps(0.5f), lo = _mm_set1_ps(-1e7f), hi = _mm_set1_ps(1e7f);
    const __m128 k255 = _mm_set1_ps(255.0f);
    const __m128i byteMask = _mm_set1_epi32(0xFF);
    const __m128i minusOne = _mm_set1_epi32(-1), rowLength = _mm_set1_epi32(level.width);
    const __m128i lastX = _mm_set1_epi32(level.width - 1), lastY = _mm_set1_epi32(level.height - 1);
    auto floorInt = [](__m128 v) {
      __m128i t = _mm_cvttps_epi32(v);
      return _mm_add_epi32(t, _mm_castps_si128(_mm_cmplt_ps(v, _mm_cvtepi32_ps(t))));
    };
    auto texel = [texels](int offset) {
      int bits;
      std::memcpy(&bits, static_cast<const void*>(texels + offset), 4);
      return bits;
    };
    for (; i + 4 <= count; i += 4) {
      __m128 fi = _mm_add_ps(_mm_set1_ps(static_cast<float>(i)), lane);
      __m128 u = _mm_add_ps(su, _mm_mul_ps(du, fi)), v = _mm_add_ps(sv, _mm_mul_ps(dv, fi));
      __m128 fx = _mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_mul_ps(u, w), half), lo), hi);
      __m128 fy = _mm_min_ps(_mm_max_ps(_mm_sub_ps(_mm_mul_ps(v, h), half), lo), hi);
      __m128i ix = floorInt(fx), iy = floorInt(fy);
      __m128 tx = _mm_sub_ps(fx, _mm_cvtepi32_ps(ix)), ty = _mm_sub_ps(fy, _mm_cvtepi32_ps(iy));
      alignas(16) int o00[4], o10[4], o01[4], o11[4];
      // Inside the texture (the usual case) the four neighbours need no wrapping.
      __m128i inside = _mm_and_si128(_mm_and_si128(_mm_cmpgt_epi32(ix, minusOne), _mm_cmplt_epi32(ix, lastX)),
                                     _mm_and_si128(_mm_cmpgt_epi32(iy, minusOne), _mm_cmplt_epi32(iy, lastY)));
      if (_mm_movemask_epi8(inside) == 0xFFFF) {
        __m128i base = _mm_add_epi32(MultiplyLow(iy, rowLength), ix);
        __m128i above = _mm_add_epi32(base, rowLength);
        _mm_store_si128(reinterpret_cast<__m128i*>(o00), base);
        _mm_store_si128(reinterpret_cast<__m128i*>(o10), _mm_sub_epi32(base, minusOne));
        _mm_store_si128(reinterpret_cast<__m128i*>(o01), above);
        _mm_store_si128(reinterpret_cast<__m128i*>(o11), _mm_sub_epi32(above, minusOne));
      } else {
        alignas(16) int xs[4], ys[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(xs), ix);
        _mm_store_si128(reinterpret_cast<__m128i*>(ys), iy);
        for (int k = 0; k < 4; ++k) {
          int x0, x1, y0, y1;
          sampler_detail::Neighbours(xs[k], level.width, wrap_, x0, x1);
          sampler_detail::Neighbours(ys[k], level.height, wrap_, y0, y1);
          o00[k] = y0 * level.width + x0;
          o10[k] = y0 * level.width + x1;
          o01[k] = y1 * level.width + x0;
          o11[k] = y1 * level.width + x1;
        }
      }
      __m128i t00 = _mm_set_epi32(texel(o00[3]), texel(o00[2]), texel(o00[1]), texel(o00[0]));
      __m128i t10 = _mm_set_epi32(texel(o10[3]), texel(o10[2]), texel(o10[1]), texel(o10[0]));
      __m128i t01 = _mm_set_epi32(texel(o01[3]), texel(o01[2]), texel(o01[1]), texel(o01[0]));
      __m128i t11 = _mm_set_epi32(texel(o11[3]), texel(o11[2]), texel(o11[1]), texel(o11[0]));
      float* outs[4] = {r, g, b, a};
      for (int c = 0; c < 4; ++c) {
        const int shift = 8 * c;
        auto channel = [&](__m128i t) {
          return _mm_cvtepi32_ps(_mm_and_si128(_mm_srl_epi32(t, _mm_cvtsi32_si128(shift)), byteMask));
        };
        __m128 p00 = channel(t00), p10 = channel(t10), p01 = channel(t01), p11 = channel(t11);
        __m128 bottom = _mm_add_ps(p00, _mm_mul_ps(_mm_sub_ps(p10, p00), tx));
        __m128 top = _mm_add_ps(p01, _mm_mul_ps(_mm_sub_ps(p11, p01), tx));
        __m128 mixed = _mm_add_ps(bottom, _mm_mul_ps(_mm_sub_ps(top, bottom), ty));
        _mm_storeu_ps(outs[c] + i, _mm_div_ps(mixed, k255));
      }
    }
  }
#endif
  for (; i < count; ++i) {
    float fi = static_cast<float>(i);
    Color c = Sample({uvStart.x + uvStep.x * fi, uvStart.y + uvStep.y * fi});
    r[i] = c.r;
    g[i] = c.g;
    b[i] = c.b;
    a[i] = c.a;
  }
}

}  // namespace engine
