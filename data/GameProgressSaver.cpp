#include "data/GameProgressSaver.h"

#include <cmath>
#include <mutex>
#include <stdexcept>

#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "data/plugin/JavaUtil.h"
#include "platform/engine/Log.h"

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
using engine::TextureSampler;

int Byte(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

class AreaProgram final : public engine::PixelProgram {
 public:
  explicit AreaProgram(const Material& material)
      : stencil_(Shader::TextureForDrawing(material, "_StencilTex")),
        filled_(Shader::TextureForDrawing(material, "_FilledTex")),
        sampleFilled_(material.GetFloat("_sampleFilled") >= 0.5f) {}

  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    // Region pixels are keys, not colours: never blend neighbouring keys.
    TextureSampler stencil = span.Sampler(stencil_.get(), {engine::FilterMode::Point, engine::TextureWrapMode::Clamp, 0});
    TextureSampler filled = span.Sampler(filled_.get());
    for (int i = 0; i < span.count; ++i) {
      if (span.Attribute(Interpolants::kNormal, i) < 0.5f) {  // not filled
        out.Discard(i);
        continue;
      }
      const engine::Vector2 uv = span.UV(0, i);
      const engine::Vector2 key = span.UV(1, i);
      const Color s = stencil.Sample(uv);
      if (Byte(s.g) != Byte(key.x) || Byte(s.b) != Byte(key.y)) {
        out.Discard(i);
        continue;
      }
      Color f = sampleFilled_ ? filled.Sample(uv) : span.VertexColor(i);
      if (sampleFilled_) f.a = 1;
      out.Set(i, f);
    }
  }

 private:
  std::shared_ptr<const Texture> stencil_;
  std::shared_ptr<const Texture> filled_;
  bool sampleFilled_;
};

class OutlineProgram final : public engine::PixelProgram {
 public:
  explicit OutlineProgram(const Material& material)
      : lines_(Shader::TextureForDrawing(material, Material::kMainTex)),
        filled_(Shader::TextureForDrawing(material, "_FilledTex")),
        tinted_(material.GetFloat("_UseFilledTexture") >= 0.5f && material.GetFloat("_blackLineOpen") < 0.5f) {}

  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    TextureSampler lines = span.Sampler(lines_.get());
    TextureSampler filled = span.Sampler(filled_.get());
    for (int i = 0; i < span.count; ++i) {
      const engine::Vector2 uv = span.UV(0, i);
      const Color l = lines.Sample(uv);
      // A PDF page drawn on white still composites as lines only.
      const float luma = 0.299f * l.r + 0.587f * l.g + 0.114f * l.b;
      const float alpha = l.a * (1.0f - luma) * span.VertexColor(i).a;
      if (tinted_) {
        const Color f = filled.Sample(uv);
        out.Set(i, {0.5f * f.r, 0.5f * f.g, 0.5f * f.b, alpha});
      } else {
        out.Set(i, {0, 0, 0, alpha});
      }
    }
  }

 private:
  std::shared_ptr<const Texture> lines_;
  std::shared_ptr<const Texture> filled_;
  bool tinted_;
};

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
  renderTexture_.reset();
}

engine::Material GameProgressSaver::materialForRendering() const {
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
  if (!(rendererSize.x > 0) || !(rendererSize.y > 0)) throw std::invalid_argument("The renderer size has no area");
  RegisterShaders();

  if (outlineRenderer) {
    if (!outlineRenderer->material) outlineRenderer->material = std::make_shared<engine::Material>(kOutlineShader);
    engine::Material& outline = *outlineRenderer->material;
    const core::GlobalConfig* config = core::Framework::globalConfig();
    outline.SetFloat("_blackLineOpen", static_cast<float>(config ? config->black_line_open() : 0));
    if (filledTexture) {
      outline.SetFloat("_UseFilledTexture", 1);
      outline.SetTexture("_FilledTex", filledTexture);
    } else {
      outline.SetFloat("_UseFilledTexture", 0);
    }
    outlineRenderer->SetTexture(std::move(outlineTexture));
  }
  if (!saveMaterial) saveMaterial = std::make_shared<engine::Material>(kAreaShader);
  saveMaterial->SetTexture("_StencilTex", std::move(stencilTexture));
  saveMaterial->SetTexture("_FilledTex", filledTexture);
  saveMaterial->SetFloat("_sampleFilled", filledTexture ? 1.0f : 0.0f);
  SetMaterialDirty();

  mesh_ = std::move(mesh);
  renderSpecific_ = renderSpecific;
  rendererSize_ = rendererSize;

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
  SetAllDirty();
  if (outlineRenderer) outlineRenderer->SetAllDirty();
  const float tw = static_cast<float>(texture->width());
  const float th = static_cast<float>(texture->height());
  for (engine::RectTransform* rect : {outlineRect, areaRect}) {
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->sizeDelta = rendererSize_;
    rect->SetAnchoredPosition({0, th});
    // Upside down in engine coordinates: the picture's top lands on texture row 0, the file's first row.
    rect->localScale = {tw / rendererSize_.x, -th / rendererSize_.y, 1};
  }
  cam->targetTexture = texture;
  cam->Render();
}

std::shared_ptr<engine::RenderTexture> GameProgressSaver::thumbnailTexture() {
  SaveToTexture(renderTexture_);
  return renderTexture_;
}

engine::Task<> GameProgressSaver::SaveThumbnail(std::string filePath) {
  if (!renderTexture_) throw std::logic_error("The progress saver has not been given a picture");
  auto texture = thumbnailTexture();
  co_await JavaUtil::SaveRenderTexture(std::move(texture), std::move(filePath));
}

}  // namespace data
