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

  Color Sample(Vector2 uv) const;

  // Single-level reads, for shaders and tests that address a level directly.
  static Color Point(const MipLevel& level, TextureWrapMode wrap, Vector2 uv);
  static Color Bilinear(const MipLevel& level, TextureWrapMode wrap, Vector2 uv);

 private:
  const MipLevel* first_ = nullptr;
  const MipLevel* second_ = nullptr;  // trilinear's other level, or null
  float mix_ = 0;
  int levelIndex_ = 0;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
};

}  // namespace engine
