#pragma once
// Building blocks for shaders that work on a whole run of pixels at a time:
// a key texture read as a run of point samples that discards the pixels whose
// key differs, a filtered (trilinear) read whose mip level is chosen once per
// run, a flat colour, a circle mask and the discard mask's helpers. The canvas
// shaders (areas, outlines, highlight patterns, the progress saver) are made
// of these, so a run costs one virtual Shade call and no call per pixel.
//
// Positions along a run are affine: value_i = start + step · i.

#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/graphics/Sampler.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/Texture.h"

namespace engine::spans {

// Clears keep[i] for every pixel whose texel of `key` (level 0, nearest,
// clamped at the edges) does not have exactly these green and blue bytes.
// Red and alpha are not read. Without a texture every pixel is discarded.
void KeepMatchingKey(const Texture* key, Vector2 uvStart, Vector2 uvStep, int count, uint8_t green, uint8_t blue,
                     uint8_t* keep);

// Reads `count` pixels of `texture` along the run with `state`'s filter and
// wrap, the mip level fixed once for the run from the uv gradients. Trilinear
// mixes the two nearest levels. An unbound texture reads opaque white.
void FilteredRun(const Texture* texture, const SamplerState& state, Vector2 uvStart, Vector2 uvPerPixelX,
                 Vector2 uvPerPixelY, int count, float* r, float* g, float* b, float* a);

// Writes one colour to pixels [from, from + count) of the output.
void FlatRun(Color color, int from, int count, ShadeOutput& out);

// inside[i] = 1 when |start + step · i − centre|² ≤ radiusSquared, else 0.
void CircleMask(Vector2 start, Vector2 step, Vector2 centre, float radiusSquared, int count, uint8_t* inside);

// Discards every pixel of the run.
void DiscardAll(ShadeOutput& out, int count);
// Whether any pixel of the run is still kept.
bool AnyKept(const uint8_t* keep, int count);

// Line-art coverage of texels read as a run: a · (1 − luma(rgb)), so a page
// drawn on white paper still counts as lines only. Written to `coverage`.
void LineCoverage(const float* r, const float* g, const float* b, const float* a, int count, float* coverage);

// Turns line-art texels read into `out` into black lines: alpha = coverage ·
// (alpha + alphaStep · i), rgb 0. With `tint` (a run of the coloured image
// read at the same uvs), the lines take half its colour instead of black.
void LinesFromTexels(ShadeOutput& out, int count, float alpha, float alphaStep, const float* tintR = nullptr,
                     const float* tintG = nullptr, const float* tintB = nullptr);

}  // namespace engine::spans
