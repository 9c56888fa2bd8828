/*
 * Turns canvas materials into pixel programs that colour whole runs of pixels.
 * RegisterCanvasShaders gives the engine's registry six shaders, each holding a factory;
 * CreateProgram calls the factory, the program's constructor reads textures and numbers from the
 * material, and Shade then works from that fixed state. What differs between areas (flags, key,
 * plan colour, reveal) comes with the vertices instead, so areas can share one material. Shade
 * methods work in layers: a base look first, then masked pixels replaced or blended over it.
 */
#include "game/canvas/CanvasShaders.h"

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/SpanRuns.h"

namespace game {

namespace {

using engine::Color;
using engine::FilterMode;
using engine::FragmentSpan;
using engine::Interpolants;
using engine::Material;
using engine::SamplerState;
using engine::ShadeOutput;
using engine::Shader;
using engine::ShaderProperty;
using engine::ShaderPropertyType;
using engine::Texture;
using engine::TextureWrapMode;
using engine::Vector2;
namespace spans = engine::spans;

// Shade's stack buffers have this size and are indexed up to span.count without a check, so a run
// must not be longer.
constexpr int kRun = 256;  // the rasteriser's longest run

// Brings a key channel in 0..1 back to its byte. Rounding absorbs float error: 37 / 255 may come
// back as 36.9999 and still gives 37, where truncation would give 36 and match another region. The
// clamp keeps the cast within uint8_t.
uint8_t KeyByte(float channel) {
  const float v = std::round(channel * 255.0f);
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Reads the colour at the run's start only and uses it for the whole run, which holds while all
// corners of a quad carry the same colour, as GenQuads writes them.
Color VertexColour(const FragmentSpan& span) {
  const float* v = span.start.v + Interpolants::kColor;
  return {v[0], v[1], v[2], v[3]};
}

Vector2 Scaled(Vector2 v, float x, float y) { return {v.x * x, v.y * y}; }

// ---- areas ----

class AreaProgram final : public engine::PixelProgram {
 public:
  AreaProgram(const Material& m, bool textured)
      : stencil_(Shader::TextureForDrawing(m, "_StencilTex")),
        filled_(textured ? Shader::TextureForDrawing(m, "_FilledTex") : nullptr),
        grid_(Shader::TextureForDrawing(m, "_GridTex")),
        textured_(textured),
        rendererSize_(m.GetFloat("_RendererWidth"), m.GetFloat("_RendererHeight")) {
    // With GridScale 100 and screenHeight 1334 a tile is 128 pixels, so a renderer 1280 pixels
    // wide on screen gets 10 tiles across its uv range.
    const engine::Vector4 lo = m.GetVector("screenMin"), hi = m.GetVector("screenMax");
    // A screenHeight still at its default 0 makes the tile 0; gridPerUV_ then stays {0, 0} instead
    // of being divided by zero.
    const float tile = 128.0f * m.GetFloat("GridScale") / 100.0f * m.GetFloat("screenHeight") / 1334.0f;
    // Grid uv per renderer uv: the renderer's extent on screen in tiles.
    if (tile > 0) gridPerUV_ = {(hi.x - lo.x) / tile, (hi.y - lo.y) / tile};
  }

  // The cheap rejections come first: nothing to show, then no pixel with the quad's key. The flags
  // are equal at all corners of a quad, so the run's first pixel speaks for the whole run.
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    const int n = span.count;
    const float* flags = span.start.v + Interpolants::kNormal;
    const bool filled = flags[0] >= 0.5f, animating = flags[1] >= 0.5f, highlighted = flags[2] >= 0.5f;
    const bool pattern = highlighted && grid_;
    if (!filled && !pattern) return spans::DiscardAll(out, n);

    const Vector2 uv = span.start.uv(0), uvDx = span.UVPerPixelX(0), uvDy = span.UVPerPixelY(0);
    const Vector2 key = span.start.uv(1);
    // Quads are bounding boxes and may overlap; this key test keeps each one to the pixels of its
    // own region.
    spans::KeepMatchingKey(stencil_.get(), uv, uvDx, n, KeyByte(key.x), KeyByte(key.y), out.keep);
    if (!spans::AnyKept(out.keep, n)) return;

    if (filled && !animating) return Fill(span, uv, uvDx, uvDy, out.r, out.g, out.b, out.a);

    // The unfilled look: the pattern or nothing.
    if (pattern) {
      // The steps are scaled together with the uv, so that the mip level is chosen for the
      // repeated grid and not for the page.
      spans::FilteredRun(grid_.get(), {FilterMode::Trilinear, TextureWrapMode::Repeat, grid_->mipMapBias},
                         Scaled(uv, gridPerUV_.x, gridPerUV_.y), Scaled(uvDx, gridPerUV_.x, gridPerUV_.y),
                         Scaled(uvDy, gridPerUV_.x, gridPerUV_.y), n, out.r, out.g, out.b, out.a);
    } else {
      // Writes a transparent base, because the reveal below blends from whatever out holds.
      spans::FlatRun(Color(0, 0, 0, 0), 0, n, out);
    }
    if (!filled) return;

    // Revealing: the fill inside the circle, faded in by the reveal alpha.
    float fr[kRun], fg[kRun], fb[kRun], fa[kRun];
    uint8_t inside[kRun];
    // The fill goes to buffers of its own, since out already holds the unfilled look it is blended
    // over.
    Fill(span, uv, uvDx, uvDy, fr, fg, fb, fa);
    const Vector2 centre = span.start.uv(2), reveal = span.start.uv(3);
    // The test runs in renderer units, where the centre and the squared radius are given; in plain
    // uv the circle would be an ellipse on a renderer that is not square.
    spans::CircleMask(Scaled(uv, rendererSize_.x, rendererSize_.y), Scaled(uvDx, rendererSize_.x, rendererSize_.y),
                      centre, reveal.x, n, inside);
    const float t = reveal.y;
    for (int i = 0; i < n; ++i) {
      if (!inside[i]) continue;
      // Pixels outside the circle keep the unfilled look. Over a transparent base with t = 0.5, an
      // opaque fill gives alpha 0 + (1 − 0) × 0.5 = 0.5.
      out.r[i] += (fr[i] - out.r[i]) * t;
      out.g[i] += (fg[i] - out.g[i]) * t;
      out.b[i] += (fb[i] - out.b[i]) * t;
      out.a[i] += (fa[i] - out.a[i]) * t;
    }
  }

 private:
  void Fill(const FragmentSpan& span, Vector2 uv, Vector2 uvDx, Vector2 uvDy, float* r, float* g, float* b,
            float* a) const {
    const int n = span.count;
    if (textured_) {
      spans::FilteredRun(filled_.get(), {FilterMode::Bilinear, TextureWrapMode::Clamp, 0}, uv, uvDx, uvDy, n, r, g, b,
                         a);
      // The texture's own alpha is dropped, so a textured fill is opaque wherever the key matches.
      std::fill_n(a, n, 1.0f);
    } else {
      const Color c = VertexColour(span);
      std::fill_n(r, n, c.r);
      std::fill_n(g, n, c.g);
      std::fill_n(b, n, c.b);
      std::fill_n(a, n, c.a);
    }
  }

  std::shared_ptr<const Texture> stencil_, filled_, grid_;
  bool textured_;
  Vector2 rendererSize_;
  Vector2 gridPerUV_{0, 0};
};

// ---- outlines ----

class OutlineProgram final : public engine::PixelProgram {
 public:
  // tinted_ needs blended, the same condition that loads filled_, so the raw variant never samples
  // it.
  OutlineProgram(const Material& m, bool blended)
      : lines_(Shader::TextureForDrawing(m, "_OutlineTex")),
        tile_(Shader::TextureForDrawing(m, "_OutlineRectTex")),
        filled_(blended ? Shader::TextureForDrawing(m, "_FilledTex") : nullptr),
        border_(m.GetVector("_RectBorder")),
        rate_(m.GetVector("_RectUVRate")),
        tinted_(blended && m.GetFloat("_blackLineOpen") < 0.5f) {
    // An all-zero border means there is no zoomed tile, and a missing texture counts the same, so
    // tile_ is not null wherever Shade samples it.
    hasBorder_ = tile_ && (border_.x != 0 || border_.y != 0 || border_.z != 0 || border_.w != 0);
  }

  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    const int n = span.count;
    const Vector2 uv = span.start.uv(0), dx = span.UVPerPixelX(0), dy = span.UVPerPixelY(0);
    uint8_t inTile[kRun];
    int tilePixels = 0;
    if (hasBorder_) {
      for (int i = 0; i < n; ++i) {
        const float fi = static_cast<float>(i);
        const float u = uv.x + dx.x * fi, t = 1.0f - (uv.y + dx.y * fi);
        inTile[i] = static_cast<uint8_t>(u >= border_.x && u <= border_.z && t >= border_.y && t <= border_.w);
        tilePixels += inTile[i];
      }
    }
    // The base outline where the tile does not reach.
    if (tilePixels < n)
      spans::FilteredRun(lines_.get(), {FilterMode::Trilinear, TextureWrapMode::Clamp, lines_ ? lines_->mipMapBias : 0},
                         uv, dx, dy, n, out.r, out.g, out.b, out.a);
    if (tilePixels > 0) {
      // Tile uv: ((u − x0) · rate.x, 1 − (t − y0) · rate.y) with t = 1 − v.
      const Vector2 tileUV{(uv.x - border_.x) * rate_.x, 1.0f - (1.0f - uv.y - border_.y) * rate_.y};
      // The y step keeps its sign although t runs the other way: the two flips cancel. With y0 =
      // 0.25 and rate 2, v = 0.5 gives 1 − 0.25 × 2 = 0.5, and v = 0.6 gives 0.7.
      const Vector2 tileDx{dx.x * rate_.x, dx.y * rate_.y}, tileDy{dy.x * rate_.x, dy.y * rate_.y};
      float tr[kRun], tg[kRun], tb[kRun], ta[kRun];
      spans::FilteredRun(tile_.get(), {FilterMode::Bilinear, TextureWrapMode::Clamp, 0}, tileUV, tileDx, tileDy, n, tr,
                         tg, tb, ta);
      for (int i = 0; i < n; ++i) {
        if (!inTile[i]) continue;
        out.r[i] = tr[i];
        out.g[i] = tg[i];
        out.b[i] = tb[i];
        out.a[i] = ta[i];
      }
    }
    const float alpha = VertexColour(span).a;
    if (!tinted_) return spans::LinesFromTexels(out, n, alpha, 0);
    float fr[kRun], fg[kRun], fb[kRun], fa[kRun];
    // Sampled at the page uv even under the tile, so the tint stays in line with the filled page.
    spans::FilteredRun(filled_.get(), {FilterMode::Bilinear, TextureWrapMode::Clamp, 0}, uv, dx, dy, n, fr, fg, fb, fa);
    spans::LinesFromTexels(out, n, alpha, 0, fr, fg, fb);
  }

 private:
  std::shared_ptr<const Texture> lines_, tile_, filled_;
  engine::Vector4 border_, rate_;
  bool tinted_;
  bool hasBorder_ = false;
};

// ---- highlight patterns ----

class HighlightBackProgram final : public engine::PixelProgram {
 public:
  // Alpha is forced to 1 because this shader is registered with Replace: its output is not blended
  // with what lies below.
  explicit HighlightBackProgram(const Material& m) : colour_(m.GetColor("_BGColor")) { colour_.a = 1; }
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override { spans::FlatRun(colour_, 0, span.count, out); }

 private:
  Color colour_;
};

// Uses the texture only as coverage: its alpha shapes the pattern, and its colours are overwritten
// with the material's.
class HighlightDrawProgram final : public engine::PixelProgram {
 public:
  explicit HighlightDrawProgram(const Material& m)
      : dot_(Shader::TextureForDrawing(m, Material::kMainTex)), colour_(m.GetColor("_MainColor")) {}
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    const int n = span.count;
    // The sampler follows the texture's own settings here, so a change of its wrap or filter mode
    // changes the pattern; without a texture the default state is used.
    const SamplerState state = dot_ ? SamplerState::Of(*dot_) : SamplerState{};
    spans::FilteredRun(dot_.get(), state, span.start.uv(0), span.UVPerPixelX(0), span.UVPerPixelY(0), n, out.r, out.g,
                       out.b, out.a);
    // A texel alpha of 0.5 with a colour alpha of 0.8 gives 0.4.
    for (int i = 0; i < n; ++i) out.a[i] *= colour_.a;
    std::fill_n(out.r, n, colour_.r);
    std::fill_n(out.g, n, colour_.g);
    std::fill_n(out.b, n, colour_.b);
  }

 private:
  std::shared_ptr<const Texture> dot_;
  Color colour_;
};

// Make is the factory's own type, a lambda below, so each pair of name and program needs no shader
// class of its own.
template <class Make>
class CanvasShader final : public Shader {
 public:
  CanvasShader(std::string_view name, engine::BlendMode blend, std::vector<ShaderProperty> properties, Make make)
      : Shader(std::string(name), blend, std::move(properties)), make_(std::move(make)) {}
  // Each call builds a new program from the material's values at that moment; later changes to the
  // material do not reach it.
  std::unique_ptr<engine::PixelProgram> CreateProgram(const Material& material) const override {
    return make_(material);
  }

 private:
  Make make_;
};

// Lets the compiler deduce Make, which a lambda's unnamed type requires, and passes ownership of
// the shader to the registry.
template <class Make>
void Add(std::string_view name, engine::BlendMode blend, std::vector<ShaderProperty> properties, Make make) {
  Shader::Register(std::make_unique<CanvasShader<Make>>(name, blend, std::move(properties), std::move(make)));
}

ShaderProperty Tex(const char* name) { return {name, ShaderPropertyType::Texture, {}}; }
ShaderProperty Num(const char* name, float value = 0) { return {name, ShaderPropertyType::Float, {value, 0, 0, 0}}; }
ShaderProperty Vec(const char* name) { return {name, ShaderPropertyType::Vector, {}}; }

}  // namespace

// Every GameViewAreaRenderer calls this in Awake; call_once makes the repeats harmless, and if the
// registration throws, a later call tries again.
void RegisterCanvasShaders() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Both area shaders take the same list, so UpdateMaterial can set the same names on either.
    // GridScale's default of 100 leaves the tile size unscaled.
    const std::vector<ShaderProperty> area = {Tex("_StencilTex"),    Tex("_FilledTex"),     Tex("_GridTex"),
                                              Num("_RendererWidth"), Num("_RendererHeight"), Num("GridScale", 100),
                                              Num("GridRatio", 1),   Vec("screenMin"),       Vec("screenMax"),
                                              Num("screenHeight")};
    Add(shaders::kAreaPlain, engine::BlendMode::Alpha, area,
        [](const Material& m) { return std::make_unique<AreaProgram>(m, false); });
    Add(shaders::kAreaTextured, engine::BlendMode::Alpha, area,
        [](const Material& m) { return std::make_unique<AreaProgram>(m, true); });
    const std::vector<ShaderProperty> outline = {Tex("_OutlineTex"), Tex("_OutlineRectTex"), Vec("_RectBorder"),
                                                 Vec("_RectUVRate")};
    std::vector<ShaderProperty> blended = outline;
    blended.push_back(Tex("_FilledTex"));
    blended.push_back(Num("_blackLineOpen"));
    Add(shaders::kOutlineRaw, engine::BlendMode::Alpha, outline,
        [](const Material& m) { return std::make_unique<OutlineProgram>(m, false); });
    Add(shaders::kOutlineBlended, engine::BlendMode::Alpha, blended,
        [](const Material& m) { return std::make_unique<OutlineProgram>(m, true); });
    Add(shaders::kHighlightBack, engine::BlendMode::Replace, {{"_BGColor", ShaderPropertyType::Color, {}}},
        [](const Material& m) { return std::make_unique<HighlightBackProgram>(m); });
    // The white, opaque default for _MainColor leaves the texture's alpha as it is.
    Add(shaders::kHighlightDraw, engine::BlendMode::Alpha,
        {Tex("_MainTex"), {"_MainColor", ShaderPropertyType::Color, {1, 1, 1, 1}}},
        [](const Material& m) { return std::make_unique<HighlightDrawProgram>(m); });
  });
}

}  // namespace game
