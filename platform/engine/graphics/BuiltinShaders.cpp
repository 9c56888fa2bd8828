/*
 * Each program class fixes how one built-in shader turns the main texture into pixel colours, and
 * SimpleShader pairs it with a name and a blend mode. Shade fills the output arrays for a run of
 * pixels; DescribeRun expresses the same run as a kernels::TexturedRun with a formula constant.
 * The two must stay in step: a change to the uv start, uv step or formula of one belongs in the
 * other as well.
 */
#include "platform/engine/graphics/BuiltinShaders.h"

#include "platform/engine/graphics/Material.h"


namespace engine {

namespace {

const std::vector<ShaderProperty> kMainTextureOnly = {{"_MainTex", ShaderPropertyType::Texture, {}}};

// Programs that read only the main texture.
class MainTextureProgram : public PixelProgram {
 public:
  // The texture is looked up once per program, and the shared pointer keeps it alive as long as
  // the program.
  explicit MainTextureProgram(const Material& material)
      : texture_(Shader::TextureForDrawing(material, Material::kMainTex)) {}

 protected:
  std::shared_ptr<const Texture> texture_;
};

class DefaultUIProgram final : public MainTextureProgram {
 public:
  using MainTextureProgram::MainTextureProgram;
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    span.Sampler(texture_.get()).SampleRun(span.start.uv(0), span.UVPerPixelX(0), span.count, out.r, out.g, out.b,
                                           out.a);
    // × vertex colour, channel by channel.
    float* channels[4] = {out.r, out.g, out.b, out.a};
    const auto multiply = kernels::Active().multiplyByRun;
    // Works in place on the texels sampled above. The colour is linear along the run: each channel
    // starts at the span's first value and grows by its ddx per pixel. A texel red of 0.5 under a
    // vertex red of 0.8 gives 0.4.
    for (int c = 0; c < 4; ++c)
      multiply(channels[c], span.start.v[Interpolants::kColor + c], span.ddx->v[Interpolants::kColor + c],
               span.count);
  }
  bool DescribeRun(const FragmentSpan& span, kernels::TexturedRun& run) const override {
    return DescribeTextureRun(span.Sampler(texture_.get()), span.start.uv(0), span.UVPerPixelX(0), span,
                              kernels::kTexelTimesColour, run);
  }
};

class TextProgram final : public MainTextureProgram {
 public:
  using MainTextureProgram::MainTextureProgram;
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    TextureSampler sampler = span.Sampler(texture_.get());
    for (int i = 0; i < span.count; ++i) {
      Color vc = span.VertexColor(i);
      // Texel rgb is ignored; vertex alpha 0.5 with a coverage of 0.6 gives 0.3.
      out.Set(i, {vc.r, vc.g, vc.b, vc.a * sampler.Sample(span.UV(0, i)).a});
    }
  }
  bool DescribeRun(const FragmentSpan& span, kernels::TexturedRun& run) const override {
    return DescribeTextureRun(span.Sampler(texture_.get()), span.start.uv(0), span.UVPerPixelX(0), span,
                              kernels::kColourTimesAlpha, run);
  }
};

class CopyProgram final : public MainTextureProgram {
 public:
  using MainTextureProgram::MainTextureProgram;
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    span.Sampler(texture_.get()).SampleRun(span.start.uv(0), span.UVPerPixelX(0), span.count, out.r, out.g, out.b,
                                           out.a);
  }
  bool DescribeRun(const FragmentSpan& span, kernels::TexturedRun& run) const override {
    return DescribeTextureRun(span.Sampler(texture_.get()), span.start.uv(0), span.UVPerPixelX(0), span,
                              kernels::kTexel, run);
  }
};

class FlipCopyProgram final : public MainTextureProgram {
 public:
  using MainTextureProgram::MainTextureProgram;
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    Vector2 dx = span.UVPerPixelX(0), dy = span.UVPerPixelY(0);
    // With v replaced by 1 − v, its derivatives change sign too. A run starting at v = 0.1 with a
    // step of 0.05 reads 0.9, then 0.85; with the step left positive it would go to 0.95 instead.
    TextureSampler sampler(texture_.get(), {dx.x, -dx.y}, {dy.x, -dy.y});
    Vector2 uv = span.start.uv(0);
    sampler.SampleRun({uv.x, 1.0f - uv.y}, {dx.x, -dx.y}, span.count, out.r, out.g, out.b, out.a);
  }
  bool DescribeRun(const FragmentSpan& span, kernels::TexturedRun& run) const override {
    Vector2 dx = span.UVPerPixelX(0), dy = span.UVPerPixelY(0);
    TextureSampler sampler(texture_.get(), {dx.x, -dx.y}, {dy.x, -dy.y});
    Vector2 uv = span.start.uv(0);
    return DescribeTextureRun(sampler, {uv.x, 1.0f - uv.y}, {dx.x, -dx.y}, span, kernels::kTexel, run);
  }
};

template <class Program>
class SimpleShader final : public Shader {
 public:
  SimpleShader(std::string_view name, BlendMode blend) : Shader(std::string(name), blend, kMainTextureOnly) {}
  // The template argument decides the program type; each call builds a new one from the material
  // passed in.
  std::unique_ptr<PixelProgram> CreateProgram(const Material& material) const override {
    return std::make_unique<Program>(material);
  }
};

}  // namespace

std::vector<std::unique_ptr<Shader>> CreateBuiltinShaders() {
  std::vector<std::unique_ptr<Shader>> list;
  list.push_back(std::make_unique<SimpleShader<DefaultUIProgram>>(shaders::kDefaultUI, BlendMode::Alpha));
  list.push_back(std::make_unique<SimpleShader<TextProgram>>(shaders::kBitmapFontText, BlendMode::Alpha));
  // Both copies replace the target pixel, so the source's alpha is carried over instead of being
  // used for blending.
  list.push_back(std::make_unique<SimpleShader<CopyProgram>>(shaders::kCopy, BlendMode::Replace));
  list.push_back(std::make_unique<SimpleShader<FlipCopyProgram>>(shaders::kFlipCopy, BlendMode::Replace));
  return list;
}

const Shader& DefaultUIShader() {
  // Looked up on the first call and kept for the rest of the run, so the shader must be registered
  // by then and stay alive afterwards.
  static const Shader& shader = *Shader::Find(shaders::kDefaultUI);
  return shader;
}

}  // namespace engine
