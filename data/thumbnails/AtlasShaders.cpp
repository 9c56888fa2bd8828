/*
 * Computes the pixels of the atlas passes and registers a shader for each pass. A program reads
 * its material's values once, in its constructor, and Shade then fills one span of pixels from
 * them. The Lanczos program serves both directions, chosen by a flag, while blur and sharpen work
 * as a pair through the blurred texture bound to the sharpen material. Programs share ownership of
 * their textures, which keeps the raw level pointers they read from valid.
 */
#include "data/thumbnails/AtlasShaders.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Sampler.h"
#include "platform/engine/graphics/Shader.h"
#include "platform/engine/graphics/Texture.h"

namespace data {

namespace {

using engine::Color;
using engine::FragmentSpan;
using engine::Material;
using engine::MipLevel;
using engine::PixelProgram;
using engine::ShadeOutput;
using engine::Shader;
using engine::ShaderProperty;
using engine::ShaderPropertyType;
using engine::Texture;
using engine::Vector2;
using engine::Vector4;

constexpr std::string_view kMainTex = "_MainTex";

// Needed because the Lanczos kernel has negative weights and sharpening adds a difference, so both
// can leave the range 0…1.
Color Clamp01(Color c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}

// Level 0 of a texture, or null when none is bound (which reads as opaque white).
const MipLevel* Level0(const std::shared_ptr<const Texture>& texture) {
  // A first level without width or height counts as unbound too, so callers may divide by its size
  // and clamp to size − 1. The pointer leads into the texture and is valid only while the caller
  // holds that texture.
  if (!texture || texture->levels().empty()) return nullptr;
  const MipLevel& level = texture->levels()[0];
  return level.width > 0 && level.height > 0 ? &level : nullptr;
}

// Coordinates beyond an edge read the nearest border texel, so filters need no special case there.
Color Texel(const MipLevel& level, int x, int y) {
  x = std::clamp(x, 0, level.width - 1);
  y = std::clamp(y, 0, level.height - 1);
  return Color(level.at(x, y));
}

// Gives the texel that contains uv: with 4 texels, 0.5 gives 2, and 1.0 gives 4, which is clamped
// to 3.
int TexelIndex(float uv, int size) {
  return std::clamp(static_cast<int>(std::floor(uv * static_cast<float>(size))), 0, size - 1);
}

// One separable Lanczos pass. Along x (flag 0) the output column reads the
// part uvMin.x…uvMax.x of the source and the row is read bilinearly at the
// matching v of uvMin.y…uvMax.y; along y (flag 1) the whole texture is read,
// its height taking the place of the source size.
class LanczosProgram final : public PixelProgram {
 public:
  explicit LanczosProgram(const Material& m) : texture_(Shader::TextureForDrawing(m, kMainTex)) {
    vertical_ = m.GetFloat("_Flag") >= 0.5f;
    Vector4 uvMin = m.GetVector("_uvMin"), uvMax = m.GetVector("_uvMax");
    uvMin_ = {uvMin.x, uvMin.y};
    uvMax_ = {uvMax.x, uvMax.y};
    level_ = Level0(texture_);
    float target = m.GetFloat("_TargetSize");
    if (level_) {
      int axisSize = vertical_ ? level_->height : level_->width;
      sourceSize_ = vertical_ ? static_cast<float>(axisSize) : m.GetFloat("_SourceSize");
      if (sourceSize_ <= 0) sourceSize_ = static_cast<float>(axisSize);
      // In the second pass the scale comes from the work texture's height: 512 rows drawn to a
      // target of 128 give 4, so the kernel reaches 12 texels to each side.
      scale_ = vertical_ ? (target > 0 ? static_cast<float>(axisSize) / target : 1.0f) : m.GetFloat("_Scale");
    }
    // The kernel widens when scaling down and never narrows below one texel,
    // so enlarging a small image still reads its neighbours smoothly.
    if (!(scale_ >= 1.0f)) scale_ = 1.0f;
  }

  // Each pixel is the weighted mean of the texels within the kernel's reach along one axis; the
  // other axis is only interpolated.
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    if (!level_) {
      for (int i = 0; i < span.count; ++i) out.Set(i, Color::white());
      return;
    }
    const int size = vertical_ ? level_->height : level_->width;
    const float fsize = static_cast<float>(size);
    const float reach = 3.0f * scale_ * fsize / sourceSize_;  // in texels
    std::vector<float> weights;
    for (int i = 0; i < span.count; ++i) {
      Vector2 t = span.UV(0, i);
      float along = vertical_ ? t.y : uvMin_.x + t.x * (uvMax_.x - uvMin_.x);
      float across = vertical_ ? t.x : uvMin_.y + t.y * (uvMax_.y - uvMin_.y);
      // Texel centres lie at half steps, hence the 0.5: in a row of 4 texels, along = 0.5 gives
      // 1.5, midway between texels 1 and 2.
      float centre = along * fsize - 0.5f;  // in texel indices
      // With centre 1.5 and reach 3 this runs from −1 to 4, six texels, some of them outside the
      // row.
      int first = static_cast<int>(std::ceil(centre - reach));
      int last = static_cast<int>(std::floor(centre + reach));
      Color sum;
      float total = 0;
      for (int k = first; k <= last; ++k) {
        // Turns the distance in texels back into kernel units, the inverse of the factor in reach,
        // so a texel at the full reach lands on 3, where the kernel is zero.
        float w = Lanczos3((centre - static_cast<float>(k)) * sourceSize_ / fsize / scale_);
        if (w == 0) continue;
        // Only the read is clamped; the weight above uses the unclamped k, so near an edge the
        // border texel stands in for the missing ones and the kernel keeps its shape.
        int kc = std::clamp(k, 0, size - 1);
        Color c = vertical_ ? Row(kc, across) : Column(kc, across);
        sum = Color(sum.r + c.r * w, sum.g + c.g * w, sum.b + c.b * w, sum.a + c.a * w);
        total += w;
      }
      // Weights taken at whole texels do not add up to exactly 1; dividing by their sum keeps a
      // plain area at its own colour.
      out.Set(i, total != 0 ? Clamp01(Color(sum.r / total, sum.g / total, sum.b / total, sum.a / total))
                            : Texel(*level_, vertical_ ? 0 : TexelIndex(along, size), 0));
    }
  }

 private:
  // Texel column x read bilinearly at height v; texel row y read bilinearly at u.
  Color Column(int x, float v) const {
    // The half texel puts u on the centre of column x, so the bilinear read blends between rows
    // only and the kernel alone weighs the columns.
    Vector2 uv{(static_cast<float>(x) + 0.5f) / static_cast<float>(level_->width), v};
    return engine::TextureSampler::Bilinear(*level_, engine::TextureWrapMode::Clamp, uv);
  }
  Color Row(int y, float u) const {
    // The mirror case: v sits on the centre of row y, so only neighbouring columns are blended.
    Vector2 uv{u, (static_cast<float>(y) + 0.5f) / static_cast<float>(level_->height)};
    return engine::TextureSampler::Bilinear(*level_, engine::TextureWrapMode::Clamp, uv);
  }

  std::shared_ptr<const Texture> texture_;
  // Points into texture_, which must be held as long as this is used; null means the pass paints
  // white.
  const MipLevel* level_ = nullptr;
  bool vertical_ = false;
  Vector2 uvMin_, uvMax_;
  float sourceSize_ = 1;
  float scale_ = 1;
};

// 3 × 3 Gaussian, 1-2-1 in each direction, over the texels around the pixel.
class BlurProgram final : public PixelProgram {
 public:
  // The initialisation of level_ reads texture_, so texture_ has to stay declared before it.
  explicit BlurProgram(const Material& m) : texture_(Shader::TextureForDrawing(m, kMainTex)), level_(Level0(texture_)) {}
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    static constexpr float kWeights[3] = {1, 2, 1};
    for (int i = 0; i < span.count; ++i) {
      if (!level_) {
        out.Set(i, Color::white());
        continue;
      }
      Vector2 t = span.UV(0, i);
      int x = TexelIndex(t.x, level_->width), y = TexelIndex(t.y, level_->height);
      Color sum;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          // The centre weighs 4/16, each side 2/16 and each corner 1/16. They add up to 1, so the
          // sum needs neither a division nor a clamp.
          float w = kWeights[dx + 1] * kWeights[dy + 1] / 16.0f;
          // At the corner of the image the clamped reads hit texel (0, 0) four times, which gives
          // it 9/16 of the result.
          Color c = Texel(*level_, x + dx, y + dy);
          sum = Color(sum.r + c.r * w, sum.g + c.g * w, sum.b + c.b * w, sum.a + c.a * w);
        }
      }
      out.Set(i, sum);
    }
  }

 private:
  std::shared_ptr<const Texture> texture_;
  const MipLevel* level_;
};

// Unsharp mask: what the blur removed is added once more, times the intensity. With intensity 1, a
// source of 0.6 over a blur of 0.5 becomes 0.7, while flat areas, where both are equal, stay as
// they are.
class SharpenProgram final : public PixelProgram {
 public:
  explicit SharpenProgram(const Material& m)
      : texture_(Shader::TextureForDrawing(m, kMainTex)),
        blur_(Shader::TextureForDrawing(m, "_SharpenBlurRT")),
        intensity_(m.GetFloat("_SharpenIntensity")) {}
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    engine::TextureSampler source = span.Sampler(texture_.get());
    engine::TextureSampler blur = span.Sampler(blur_.get());
    for (int i = 0; i < span.count; ++i) {
      Vector2 uv = span.UV(0, i);
      Color s = source.Sample(uv), b = blur.Sample(uv);
      out.Set(i, Clamp01(Color(s.r + intensity_ * (s.r - b.r), s.g + intensity_ * (s.g - b.g),
                               s.b + intensity_ * (s.b - b.b), s.a + intensity_ * (s.a - b.a))));
    }
  }

 private:
  std::shared_ptr<const Texture> texture_, blur_;
  float intensity_;
};

// The clamp keeps the bilinear reads half a texel inside the source, so the
// cell's border never picks up the work texture's clamped edge twice.
class MaskedCopyProgram final : public PixelProgram {
 public:
  explicit MaskedCopyProgram(const Material& m)
      : texture_(Shader::TextureForDrawing(m, kMainTex)),
        mask_(Shader::TextureForDrawing(m, "_MaskTex")),
        half_(std::clamp(m.GetFloat("texelSize") * 0.5f, 0.0f, 0.5f)) {}
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    engine::TextureSampler source = span.Sampler(texture_.get());
    engine::TextureSampler mask = span.Sampler(mask_.get());
    for (int i = 0; i < span.count; ++i) {
      Vector2 uv = span.UV(0, i);
      // A texelSize of 1/256 keeps uv within 1/512…511/512. Limiting half_ to 0.5 in the
      // constructor keeps the lower bound from passing the upper one, which std::clamp requires.
      uv = {std::clamp(uv.x, half_, 1.0f - half_), std::clamp(uv.y, half_, 1.0f - half_)};
      Color s = source.Sample(uv);
      // The mask scales alpha only and leaves the colour unmultiplied; it is read at the same
      // clamped uv as the source.
      out.Set(i, Color(s.r, s.g, s.b, s.a * mask.Sample(uv).a));
    }
  }

 private:
  std::shared_ptr<const Texture> texture_, mask_;
  float half_;
};

class CopyProgram final : public PixelProgram {
 public:
  explicit CopyProgram(const Material& m) : texture_(Shader::TextureForDrawing(m, kMainTex)) {}
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    // Samples the whole run in one call from the first pixel's uv and the step per pixel, writing
    // straight into the output channels.
    span.Sampler(texture_.get())
        .SampleRun(span.start.uv(0), span.UVPerPixelX(0), span.count, out.r, out.g, out.b, out.a);
  }

 private:
  std::shared_ptr<const Texture> texture_;
};

template <class Program>
class AtlasShader final : public Shader {
 public:
  AtlasShader(std::string_view name, std::vector<ShaderProperty> properties)
      : Shader(std::string(name), engine::BlendMode::Replace, std::move(properties)) {}
  std::unique_ptr<PixelProgram> CreateProgram(const Material& material) const override {
    // The program takes its values from the material here, so a float or texture set on the
    // material later reaches only programs created after that.
    return std::make_unique<Program>(material);
  }
};

ShaderProperty Tex(const char* name) { return {name, ShaderPropertyType::Texture, {}}; }
// A float property keeps its default in the first component of the vector.
ShaderProperty Num(const char* name, float value) { return {name, ShaderPropertyType::Float, {value, 0, 0, 0}}; }
ShaderProperty Vec(const char* name, Vector4 value) { return {name, ShaderPropertyType::Vector, value}; }

}  // namespace

float Lanczos3(float x) {
  x = std::fabs(x);
  // At zero the formula below would be 0 / 0; its limit there is 1.
  if (x < 1e-6f) return 1.0f;
  if (x >= 3.0f) return 0.0f;
  const float pi = std::numbers::pi_v<float>;
  float px = pi * x;
  // For x = 1.5 this gives about −0.135, one of the negative weights that keep edges crisp; at x =
  // 1 and x = 2 it is zero up to rounding.
  return 3.0f * std::sin(px) * std::sin(px / 3.0f) / (px * px);
}

void RegisterAtlasShaders() {
  static std::once_flag once;
  // A caller that arrives while another thread is registering waits here, so the shaders are in
  // place whenever this function returns normally.
  std::call_once(once, [] {
    // The defaults describe a horizontal pass at scale 1 over the whole texture.
    Shader::Register(std::make_unique<AtlasShader<LanczosProgram>>(
        atlas_shaders::kLanczosResample,
        std::vector<ShaderProperty>{Tex("_MainTex"), Num("_SourceSize", 512), Num("_TargetSize", 512),
                                    Num("_Scale", 1), Num("_Flag", 0), Vec("_uvMin", {0, 0, 0, 0}),
                                    Vec("_uvMax", {1, 1, 0, 0})}));
    Shader::Register(std::make_unique<AtlasShader<BlurProgram>>(atlas_shaders::kHpfBlur,
                                                                std::vector<ShaderProperty>{Tex("_MainTex")}));
    Shader::Register(std::make_unique<AtlasShader<SharpenProgram>>(
        atlas_shaders::kHpfSharpen,
        std::vector<ShaderProperty>{Tex("_MainTex"), Tex("_SharpenBlurRT"), Num("_SharpenIntensity", 1)}));
    Shader::Register(std::make_unique<AtlasShader<MaskedCopyProgram>>(
        atlas_shaders::kMaskedCopy,
        std::vector<ShaderProperty>{Tex("_MainTex"), Tex("_MaskTex"), Num("texelSize", 0)}));
    Shader::Register(std::make_unique<AtlasShader<CopyProgram>>(atlas_shaders::kCopyNoBlend,
                                                                std::vector<ShaderProperty>{Tex("_MainTex")}));
  });
}

}  // namespace data
