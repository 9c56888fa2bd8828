#pragma once
// The rasteriser's inner loops, one table of function pointers per level of
// the processor (plain C++, SSE2, AVX2), chosen once at start-up.
//
// Every level is the same source (RasterKernels.inl) compiled in its own file
// and namespace; only the AVX2 file is built with -mavx2, and every kernel
// file with -ffp-contract=off, so each level does the same float operations in
// the same order and the integer ones exactly: all levels write the same
// bytes (the kernel test checks it). BRINDLEMERE_RASTER_LEVEL=scalar, sse2 or
// avx2 forces a level the processor has.
//
// This header holds only plain structs and declarations: an inline function
// here would be compiled with AVX2 in the AVX2 file, and the linker could hand
// that copy to every caller.
//
// Pixels are 8-bit RGBA in memory order (r first), read as little-endian
// 32-bit words: r | g << 8 | b << 16 | a << 24. Blending is straight alpha:
// rgb = s·a + d·(1 − a), a = a + d.a·(1 − a), rounded exactly in bytes with
// Div255(t) = ((t + 128) · 257) >> 16.

#include <cstdint>

namespace engine::kernels {

enum class Level { Scalar, Sse2, Avx2 };

// Shaded pixels as float channels (values outside 0…1 are clamped, NaN reads
// 0) and a keep mask (0 leaves the target pixel as it was).
struct FloatPixels {
  const float* r;
  const float* g;
  const float* b;
  const float* a;
  const uint8_t* keep;
};

// How a textured run is coloured.
enum TintMode : int32_t {
  kTexel = 0,          // the texel as it is
  kTexelTimesColour,   // texel × vertex colour
  kColourTimesAlpha,   // (colour.rgb, colour.a × texel.a): glyph atlases
};

// One run of a texture read along an affine path, tinted and written in one
// pass: pixel i reads uv (u0 + du·i, v0 + dv·i) and colour channel c is
// colour[c] + colourStep[c]·i (clamped to 0…1).
struct TexturedRun {
  const uint32_t* texels;  // RGBA32 texels, row 0 first; never null
  int32_t width, height;
  int32_t repeat;          // 0: clamp to the edge; 1: wrap around
  int32_t bilinear;        // 0: nearest texel; 1: four texels, weights in 1/128
  int32_t tint;            // TintMode
  float u0, v0, du, dv;
  float colour[4];
  float colourStep[4];
};

// A bilinear read along an affine path into float channels 0…1: the values
// of TextureSampler::Bilinear.
struct BilinearFloatRun {
  const uint32_t* texels;
  int32_t width, height;
  int32_t repeat;
  float u0, v0, du, dv;
};

struct Table {
  Level level;
  const char* name;
  // Writes `count` float pixels over dst, blended (blend != 0) or replacing.
  void (*writeFloat)(uint32_t* dst, const FloatPixels& src, int count, int blend);
  // Samples, tints and writes `count` pixels of a textured run over dst.
  void (*writeTextured)(uint32_t* dst, const TexturedRun& run, int count, int blend);
  // Reads `count` pixels of a bilinear run into four channel arrays.
  void (*bilinearFloat)(const BilinearFloatRun& run, int count, float* r, float* g, float* b, float* a);
  // p[i] *= start + step · i.
  void (*multiplyByRun)(float* p, float start, float step, int count);
};

// The table in use: the best level the processor has, or the forced one.
const Table& Active();
// The table of a level, or null when this processor lacks it.
const Table* ForLevel(Level level);
// Makes `level` the active one (tests and benches); false when it is absent.
bool SetActive(Level level);

namespace scalar {
extern const Table kTable;
}
namespace sse2 {
extern const Table kTable;
}
namespace avx2 {
extern const Table kTable;
}

}  // namespace engine::kernels
