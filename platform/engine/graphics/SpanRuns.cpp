/*
 * These loops fill or filter one run of pixels at a time for shaders that shade whole runs.
 * Texture reads go through KeepMatchingKey, which only narrows the keep mask, or through
 * FilteredRun, which writes four separate channel arrays. LinesFromTexels then turns colours
 * already read into `out` into line art, in place. Nothing is stored between calls, so the caller
 * owns the arrays and sizes them for `count` pixels.
 */
#include "platform/engine/graphics/SpanRuns.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::spans {

namespace {

constexpr int kPiece = 256;  // the rasteriser's longest run

// Nearest texel index along one axis, clamped; the run's coordinates are
// tamed first so NaN and huge values stay inside int range.
inline int ClampedTexel(float coordinate, int size) {
  // With size 4, coordinate 0.5 gives texel 2, 1.0 gives 4 and is clamped to 3, and -0.1 floors to
  // -1 and is clamped to 0.
  const float f = sampler_detail::Tame(coordinate * static_cast<float>(size));
  int i = sampler_detail::FloorToInt(f);
  return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

// A bilinear sampler that reads exactly `level` of the texture: the bias
// cancels the gradients' own level.
TextureSampler LevelSampler(const Texture* texture, TextureWrapMode wrap, float rawLevel, int level, Vector2 dx,
                            Vector2 dy) {
  // For a raw level of 2.5 and a wanted level of 3 the bias is 0.5, so the sampler's own sum lands
  // on 3.
  return TextureSampler(texture, {FilterMode::Bilinear, wrap, static_cast<float>(level) - rawLevel}, dx, dy);
}

}  // namespace

void KeepMatchingKey(const Texture* key, Vector2 uvStart, Vector2 uvStep, int count, uint8_t green, uint8_t blue,
                     uint8_t* keep) {
  if (count <= 0) return;
  if (!key || !key->HasPixels()) {
    std::memset(keep, 0, static_cast<size_t>(count));
    return;
  }
  const MipLevel& level = key->levels()[0];
  const Color32* texels = level.pixels.data();
  const int w = level.width, h = level.height;
  // A run of an axis-aligned quad keeps one row: find it once.
  if (uvStep.y == 0.0f) {
    // The widening to size_t comes before the multiplication, so the row offset is not computed in
    // int.
    const Color32* row = texels + static_cast<size_t>(ClampedTexel(uvStart.y, h)) * w;
    for (int i = 0; i < count; ++i) {
      const Color32 t = row[ClampedTexel(uvStart.x + uvStep.x * static_cast<float>(i), w)];
      // The `&=` can clear a pixel but never restore one, so several tests can be chained on one
      // mask. The caller must set keep to 1 beforehand.
      keep[i] &= static_cast<uint8_t>(t.g == green && t.b == blue);
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    const float fi = static_cast<float>(i);
    const Color32 t = texels[static_cast<size_t>(ClampedTexel(uvStart.y + uvStep.y * fi, h)) * w +
                             ClampedTexel(uvStart.x + uvStep.x * fi, w)];
    keep[i] &= static_cast<uint8_t>(t.g == green && t.b == blue);
  }
}

void FilteredRun(const Texture* texture, const SamplerState& state, Vector2 uvStart, Vector2 dx, Vector2 dy, int count,
                 float* r, float* g, float* b, float* a) {
  if (count <= 0) return;
  const int levels = texture && texture->HasPixels() ? static_cast<int>(texture->levels().size()) : 0;
  if (state.filter != FilterMode::Trilinear || levels <= 1) {
    // With a single level there is nothing to mix, so trilinear falls back to bilinear; the
    // caller's state is copied, not changed.
    SamplerState single = state;
    if (single.filter == FilterMode::Trilinear) single.filter = FilterMode::Bilinear;
    TextureSampler(texture, single, dx, dy).SampleRun(uvStart, dx, count, r, g, b, a);
    return;
  }
  const float raw = MipLevelOf(texture->width(), texture->height(), dx, dy);
  const float lod = raw + state.mipBias;
  // At or below level 0 the texture is not being shrunk, so level 0 alone is read.
  if (lod <= 0) {
    LevelSampler(texture, state.wrap, raw, 0, dx, dy).SampleRun(uvStart, dx, count, r, g, b, a);
    return;
  }
  const float whole = std::floor(lod);
  // With 5 levels, lod 2.25 gives first 2 and mix 0.25, while lod 7.5 gives first 4 and mix 0.
  // fmin also turns a NaN lod into the last level, which keeps the cast to int in range.
  const int first = static_cast<int>(std::fmin(whole, static_cast<float>(levels - 1)));
  const float mix = first < levels - 1 ? lod - whole : 0.0f;
  LevelSampler(texture, state.wrap, raw, first, dx, dy).SampleRun(uvStart, dx, count, r, g, b, a);
  if (!(mix > 0)) return;
  const TextureSampler second = LevelSampler(texture, state.wrap, raw, first + 1, dx, dy);
  float r2[kPiece], g2[kPiece], b2[kPiece], a2[kPiece];
  // The second level goes through fixed stack buffers, so a run of 600 is mixed in pieces of 256,
  // 256 and 88. Each start is computed from uvStart, so no error builds up from piece to piece.
  for (int from = 0; from < count; from += kPiece) {
    const int n = std::min(kPiece, count - from);
    const float f = static_cast<float>(from);
    second.SampleRun({uvStart.x + dx.x * f, uvStart.y + dx.y * f}, dx, n, r2, g2, b2, a2);
    for (int i = 0; i < n; ++i) {
      r[from + i] += (r2[i] - r[from + i]) * mix;
      g[from + i] += (g2[i] - g[from + i]) * mix;
      b[from + i] += (b2[i] - b[from + i]) * mix;
      a[from + i] += (a2[i] - a[from + i]) * mix;
    }
  }
}

void FlatRun(Color color, int from, int count, ShadeOutput& out) {
  std::fill_n(out.r + from, count, color.r);
  std::fill_n(out.g + from, count, color.g);
  std::fill_n(out.b + from, count, color.b);
  std::fill_n(out.a + from, count, color.a);
}

void CircleMask(Vector2 start, Vector2 step, Vector2 centre, float radiusSquared, int count, uint8_t* inside) {
  // Moving the origin to the centre once leaves a plain comparison of squares in the loop, with no
  // square root. Points exactly on the circle count as inside.
  const float x0 = start.x - centre.x, y0 = start.y - centre.y;
  for (int i = 0; i < count; ++i) {
    const float fi = static_cast<float>(i);
    const float x = x0 + step.x * fi, y = y0 + step.y * fi;
    inside[i] = static_cast<uint8_t>(x * x + y * y <= radiusSquared);
  }
}

void DiscardAll(ShadeOutput& out, int count) {
  // The guard matters because a negative count cast to size_t would become a huge length.
  if (count > 0) std::memset(out.keep, 0, static_cast<size_t>(count));
}

bool AnyKept(const uint8_t* keep, int count) {
  for (int i = 0; i < count; ++i)
    if (keep[i]) return true;
  return false;
}

void LineCoverage(const float* r, const float* g, const float* b, const float* a, int count, float* coverage) {
  // Opaque white gives 0, opaque black gives 1 and opaque pure red gives 1 - 0.299 = 0.701.
  for (int i = 0; i < count; ++i) coverage[i] = a[i] * (1.0f - (0.299f * r[i] + 0.587f * g[i] + 0.114f * b[i]));
}

void LinesFromTexels(ShadeOutput& out, int count, float alpha, float alphaStep, const float* tintR,
                     const float* tintG, const float* tintB) {
  float coverage[kPiece];
  for (int from = 0; from < count; from += kPiece) {
    const int n = std::min(kPiece, count - from);
    // Coverage must be taken before the colour loops below overwrite r, g and b, since it is
    // computed from them.
    LineCoverage(out.r + from, out.g + from, out.b + from, out.a + from, n, coverage);
    // The ramp uses from + i, the index in the whole run, so alpha continues without a jump at
    // piece borders.
    for (int i = 0; i < n; ++i) out.a[from + i] = coverage[i] * (alpha + alphaStep * static_cast<float>(from + i));
  }
  if (tintR && tintG && tintB) {
    for (int i = 0; i < count; ++i) {
      out.r[i] = 0.5f * tintR[i];
      out.g[i] = 0.5f * tintG[i];
      out.b[i] = 0.5f * tintB[i];
    }
  } else {
    std::fill_n(out.r, count, 0.0f);
    std::fill_n(out.g, count, 0.0f);
    std::fill_n(out.b, count, 0.0f);
  }
}

}  // namespace engine::spans
