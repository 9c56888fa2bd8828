/*
 * Renders a picture's filled areas and outline through a camera into a small texture and hands
 * that texture on to be saved. RegisterShaders makes the two shaders known to the engine, and
 * their programs work out pixels one run at a time. Init loads the materials with the picture's
 * textures, keeps its mesh and size, and creates the target. SaveToTexture then scales both rects
 * to the target and renders, and SaveThumbnail does this with the saver's own target. Init has to
 * come before SaveThumbnail, which throws when there is no target.
 */
#include "data/GameProgressSaver.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "data/plugin/JavaUtil.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/SpanRuns.h"

namespace data {

namespace {

using engine::Color;
using engine::FragmentSpan;
using engine::Interpolants;
using engine::Material;
using engine::ShadeOutput;
using engine::Shader;
using engine::ShaderProperty;
using engine::ShaderPropertyType;
using engine::Texture;
namespace spans = engine::spans;

// Turns a channel from 0 to 1 back into its byte. Rounding matters: 37 stored as 37/255 may come
// back as slightly less than 37, and cutting it off would give 36, another key. Values outside the
// range are clamped, so 1.2 gives 306 and then 255.
uint8_t KeyByte(float channel) {
  const long v = std::lround(channel * 255.0f);
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// OutlineProgram::Shade sizes its stack buffers with this, so a run of more than 256 pixels would
// write past them.
constexpr int kRun = 256;  // the rasteriser's longest run

// Whole runs at a time (SpanRuns.h): the key test, then one read or one colour for the run.
class AreaProgram final : public engine::PixelProgram {
 public:
  // Reads the material once, at creation; later changes to the material need a new program. The
  // float serves as a switch that Init sets to 0 or 1, and 0.5 splits the two.
  explicit AreaProgram(const Material& material)
      : stencil_(Shader::TextureForDrawing(material, "_StencilTex")),
        filled_(Shader::TextureForDrawing(material, "_FilledTex")),
        sampleFilled_(material.GetFloat("_sampleFilled") >= 0.5f) {}

  // Decides which pixels of the run belong to this quad's area, then colours them. Reading the
  // flag, key and colour at the run's start is enough only because the mesh gives all vertices of
  // a quad the same values.
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    const int n = span.count;
    // The quad's state, key and colour are the same at every vertex.
    if (span.start.v[Interpolants::kNormal] < 0.5f) return spans::DiscardAll(out, n);  // not filled
    const engine::Vector2 uv = span.start.uv(0), dx = span.UVPerPixelX(0), dy = span.UVPerPixelY(0);
    // The second UV set carries the area's key, not a position; the first one locates the pixel in
    // the textures.
    const engine::Vector2 key = span.start.uv(1);
    // Region pixels are keys, not colours: never blend neighbouring keys.
    spans::KeepMatchingKey(stencil_.get(), uv, dx, n, KeyByte(key.x), KeyByte(key.y), out.keep);
    // The key test has already cleared the whole run, so the colour work can be skipped.
    if (!spans::AnyKept(out.keep, n)) return;
    if (sampleFilled_) {
      // The image is sampled with its own filter settings, or default ones when there is no image.
      // Its alpha is then overwritten with 1, so the key test alone decides the area's shape.
      const engine::SamplerState fillState = filled_ ? engine::SamplerState::Of(*filled_) : engine::SamplerState{};
      spans::FilteredRun(filled_.get(), fillState, uv, dx, dy, n, out.r, out.g, out.b, out.a);
      std::fill_n(out.a, n, 1.0f);
    } else {
      const float* c = span.start.v + Interpolants::kColor;
      spans::FlatRun(Color(c[0], c[1], c[2], c[3]), 0, n, out);
    }
  }

 private:
  std::shared_ptr<const Texture> stencil_;
  std::shared_ptr<const Texture> filled_;
  bool sampleFilled_;
};

class OutlineProgram final : public engine::PixelProgram {
 public:
  // Tinting needs both settings: 1 and 0 for "_UseFilledTexture" and "_blackLineOpen" give tinted
  // lines, while 1 and 1 or 0 and 0 give plain ones.
  explicit OutlineProgram(const Material& material)
      : lines_(Shader::TextureForDrawing(material, Material::kMainTex)),
        filled_(Shader::TextureForDrawing(material, "_FilledTex")),
        tinted_(material.GetFloat("_UseFilledTexture") >= 0.5f && material.GetFloat("_blackLineOpen") < 0.5f) {}

  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    const int n = span.count;
    const engine::Vector2 uv = span.start.uv(0), dx = span.UVPerPixelX(0), dy = span.UVPerPixelY(0);
    const engine::SamplerState lineState = lines_ ? engine::SamplerState::Of(*lines_) : engine::SamplerState{};
    spans::FilteredRun(lines_.get(), lineState, uv, dx, dy, n, out.r, out.g, out.b, out.a);
    // A PDF page drawn on white still composites as lines only.
    const float alpha = span.start.v[Interpolants::kColor + 3], alphaStep = span.ddx->v[Interpolants::kColor + 3];
    // Leaves before the second texture is sampled, since plain lines do not use it.
    if (!tinted_) return spans::LinesFromTexels(out, n, alpha, alphaStep);
    float fr[kRun], fg[kRun], fb[kRun], fa[kRun];
    const engine::SamplerState fillState = filled_ ? engine::SamplerState::Of(*filled_) : engine::SamplerState{};
    // Uses the same coordinates and steps as the line art, so each line pixel takes its tint from
    // the matching spot of the coloured image.
    spans::FilteredRun(filled_.get(), fillState, uv, dx, dy, n, fr, fg, fb, fa);
    spans::LinesFromTexels(out, n, alpha, alphaStep, fr, fg, fb);
  }

 private:
  std::shared_ptr<const Texture> lines_;
  std::shared_ptr<const Texture> filled_;
  bool tinted_;
};

// One shader class for both programs; the template argument decides which program CreateProgram
// builds.
template <class Program>
class SaverShader final : public Shader {
 public:
  SaverShader(std::string_view name, std::vector<ShaderProperty> properties)
      : Shader(std::string(name), engine::BlendMode::Alpha, std::move(properties)) {}
  std::unique_ptr<engine::PixelProgram> CreateProgram(const Material& material) const override {
    return std::make_unique<Program>(material);
  }
};

}  // namespace

void GameProgressSaver::RegisterShaders() {
  // Awake and Init both call this, so the shaders are there whichever runs first, and the flag
  // keeps them from being registered twice.
  static std::once_flag once;
  std::call_once(once, [] {
    Shader::Register(std::make_unique<SaverShader<AreaProgram>>(
        kAreaShader, std::vector<ShaderProperty>{{"_StencilTex", ShaderPropertyType::Texture, {}},
                                                 {"_FilledTex", ShaderPropertyType::Texture, {}},
                                                 {"_sampleFilled", ShaderPropertyType::Float, {}}}));
    Shader::Register(std::make_unique<SaverShader<OutlineProgram>>(
        kOutlineShader, std::vector<ShaderProperty>{{"_MainTex", ShaderPropertyType::Texture, {}},
                                                    {"_FilledTex", ShaderPropertyType::Texture, {}},
                                                    {"_blackLineOpen", ShaderPropertyType::Float, {}},
                                                    {"_UseFilledTexture", ShaderPropertyType::Float, {}}}));
  });
}

GameProgressSaver::GameProgressSaver() = default;
GameProgressSaver::~GameProgressSaver() = default;

void GameProgressSaver::Awake() {
  Graphic::Awake();
  RegisterShaders();
  raycastTarget = false;
}

void GameProgressSaver::OnDestroy() {
  if (renderTexture_) renderTexture_->Destroy();
  // Clearing the pointer makes a later SaveThumbnail throw instead of drawing into a destroyed
  // texture.
  renderTexture_.reset();
}

engine::Material GameProgressSaver::materialForRendering() const {
  // Before Init has run there may be no save material, and the base class's one is used.
  if (!saveMaterial) return Graphic::materialForRendering();
  return *saveMaterial;
}

void GameProgressSaver::Init(const core::ImageRenderSpecific& renderSpecific, engine::Vector2 rendererSize,
                             std::shared_ptr<engine::Texture> stencilTexture,
                             std::shared_ptr<engine::Texture> filledTexture,
                             std::shared_ptr<engine::Texture> outlineTexture, std::shared_ptr<const engine::Mesh> mesh) {
  const int width = static_cast<int>(renderSpecific.thumbnailSize[0]);
  const int height = static_cast<int>(renderSpecific.thumbnailSize[1]);
  // Checked first, so that a bad call leaves the saver as it was.
  if (width < 1 || height < 1) throw std::invalid_argument("The picture's canvas kind has no thumbnail size");
  // SaveToTexture divides by both sides. Written as a negated comparison, the test also rejects
  // NaN, which "<= 0" would let through.
  if (!(rendererSize.x > 0) || !(rendererSize.y > 0)) throw std::invalid_argument("The renderer size has no area");
  RegisterShaders();

  // The outline is optional; without its renderer only the areas are set up.
  if (outlineRenderer) {
    if (!outlineRenderer->material) outlineRenderer->material = std::make_shared<engine::Material>(kOutlineShader);
    engine::Material& outline = *outlineRenderer->material;
    const core::GlobalConfig* config = core::Framework::globalConfig();
    // A missing configuration counts as 0, which leaves tinting allowed.
    outline.SetFloat("_blackLineOpen", static_cast<float>(config ? config->black_line_open() : 0));
    if (filledTexture) {
      outline.SetFloat("_UseFilledTexture", 1);
      // Passed as a copy, not moved, because the area material and its "_sampleFilled" switch
      // still need the pointer below.
      outline.SetTexture("_FilledTex", filledTexture);
    } else {
      // An earlier picture's image may stay on the material; the switch keeps the shader from
      // using it.
      outline.SetFloat("_UseFilledTexture", 0);
    }
    outlineRenderer->SetTexture(std::move(outlineTexture));
  }
  if (!saveMaterial) saveMaterial = std::make_shared<engine::Material>(kAreaShader);
  saveMaterial->SetTexture("_StencilTex", std::move(stencilTexture));
  // May be null, which replaces an earlier picture's image; the switch on the next line then
  // selects the plan colours.
  saveMaterial->SetTexture("_FilledTex", filledTexture);
  saveMaterial->SetFloat("_sampleFilled", filledTexture ? 1.0f : 0.0f);
  SetMaterialDirty();

  mesh_ = std::move(mesh);
  renderSpecific_ = renderSpecific;
  rendererSize_ = rendererSize;

  // Each Init makes a new target, so a pointer obtained earlier from thumbnailTexture refers to a
  // destroyed texture after this.
  if (renderTexture_) renderTexture_->Destroy();
  engine::RenderTextureDescriptor descriptor;
  descriptor.width = width;
  descriptor.height = height;
  descriptor.format = engine::TextureFormat::RGBA32;
  descriptor.depthBufferBits = 0;
  descriptor.readWrite = engine::RenderTextureReadWrite::Linear;
  descriptor.useMipMap = false;
  renderTexture_ = engine::RenderTexture::Create(descriptor);
  renderTexture_->name = "progress thumbnail";
  renderTexture_->filterMode = engine::FilterMode::Bilinear;
}

void GameProgressSaver::SaveToTexture(const std::shared_ptr<engine::RenderTexture>& texture) {
  if (!texture) {
    engine::LogError("The progress saver was given no texture to draw into");
    return;
  }
  if (!cam) {
    engine::LogError("The progress saver has no camera");
    return;
  }
  // Marks both graphics for rebuilding, so that the render uses the current mesh and materials.
  SetAllDirty();
  if (outlineRenderer) outlineRenderer->SetAllDirty();
  const float tw = static_cast<float>(texture->width());
  const float th = static_cast<float>(texture->height());
  for (engine::RectTransform* rect : {outlineRect, areaRect}) {
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    // The rect keeps the renderer's size and the scale does the fitting. For a 1024 by 1024
    // renderer and a 256 by 256 target the scale is 0.25 and -0.25: y 0 lands at 256 and y 1024 at
    // 256 - 256 = 0. Without the shift up by the target's height, the flipped picture would lie
    // wholly below the target.
    rect->sizeDelta = rendererSize_;
    rect->SetAnchoredPosition({0, th});
    // Upside down in engine coordinates: the picture's top lands on texture row 0, the file's first row.
    rect->localScale = {tw / rendererSize_.x, -th / rendererSize_.y, 1};
  }
  cam->targetTexture = texture;
  cam->Render();
}

// Draws again on each call. Before Init there is no target, so it logs an error and returns null.
std::shared_ptr<engine::RenderTexture> GameProgressSaver::thumbnailTexture() {
  SaveToTexture(renderTexture_);
  return renderTexture_;
}

engine::Task<> GameProgressSaver::SaveThumbnail(std::string filePath) {
  // Inside a coroutine this throw faults the returned task, so the caller meets it on awaiting.
  if (!renderTexture_) throw std::logic_error("The progress saver has not been given a picture");
  auto texture = thumbnailTexture();
  co_await JavaUtil::SaveRenderTexture(std::move(texture), std::move(filePath));
}

}  // namespace data
