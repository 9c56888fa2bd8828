/*
 * Takes a thumbnail from its source image through a chain of work textures into a cell of the
 * atlas. CreateTexture builds the textures and sets the material values that stay fixed for one
 * cell size; CopyTo then insets the cell, runs the resample, blur and sharpen passes and draws the
 * result. Work textures and materials are shared by all copies, so the passes must keep their
 * order and one copy must end before the next begins.
 */
#include "data/thumbnails/DynamicAtlas.h"

#include <algorithm>

#include "core/Framework.h"
#include "data/thumbnails/AtlasShaders.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/RectTransform.h"  // before RawImage.h, whose inline code uses it
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Sprite.h"

namespace data {

namespace {

// The shaders must exist before the materials name them.
std::string_view Registered(std::string_view name) {
  // Called from the constructor's member initialisers, because the materials are built before the
  // constructor's body could register anything. Repeated calls cost next to nothing.
  RegisterAtlasShaders();
  return name;
}

// One white texel reads as alpha 1 everywhere, so the masked copy leaves the thumbnail's own alpha
// unchanged.
std::shared_ptr<engine::Texture> OpaqueMask() {
  auto mask = engine::Texture2D::Create(1, 1);
  mask->SetPixel(0, 0, engine::Color::white());
  mask->Apply(false, true);
  mask->name = "Atlas Cell Mask";
  return mask;
}

}  // namespace

DynamicAtlas::DynamicAtlas()
    : copyMaterial(Registered(atlas_shaders::kMaskedCopy)),
      copyNoBlendMaterial(Registered(atlas_shaders::kCopyNoBlend)),
      lancozsResampleMaterial(Registered(atlas_shaders::kLanczosResample)),
      hpfBlurMaterial(Registered(atlas_shaders::kHpfBlur)),
      hpfSharpenMaterial(Registered(atlas_shaders::kHpfSharpen)),
      maskTexture(OpaqueMask()) {}

DynamicAtlas::~DynamicAtlas() = default;

std::shared_ptr<engine::RenderTexture> DynamicAtlas::MakeTexture(int width, int height, const char* name) {
  engine::RenderTextureDescriptor d;
  d.width = width;
  d.height = height;
  d.format = engine::TextureFormat::RGBA32;
  d.depthBufferBits = 0;
  d.useMipMap = false;
  d.mipCount = 1;
  d.autoGenerateMips = false;
  auto texture = engine::RenderTexture::Create(d);
  texture->name = name;
  // The last pass fits a cell-sized texture into a rectangle 4 pixels smaller each way, so its
  // reads fall between texels and need blending.
  texture->filterMode = engine::FilterMode::Bilinear;
  texture->Create();
  return texture;
}

void DynamicAtlas::CreateTexture() {
  CreateTexture(core::Framework::GetSize(core::Framework::SizeType::DynamicTexture),
                core::Framework::GetSize(core::Framework::SizeType::ThumbnailPresent));
}

void DynamicAtlas::CreateTexture(int atlasSide, int cellSide) {
  // Checked before anything is released, so wrong sizes leave the present atlas in use.
  if (atlasSide <= 0 || cellSide <= 0) {
    engine::LogError("The thumbnail atlas needs positive sizes, not " + std::to_string(atlasSide) + " and " +
                     std::to_string(cellSide));
    return;
  }
  if (atlas_) ReleaseTexture();
  // DrawTexture builds its pixel matrix from this size, so it must be set before the reserved
  // image is drawn below.
  atlasSize_ = {static_cast<float>(atlasSide), static_cast<float>(atlasSide)};
  cellSize_ = {static_cast<float>(cellSide), static_cast<float>(cellSide)};

  atlas_ = MakeTexture(atlasSide, atlasSide, "Dynamic Atlas");
  if (renderingCamera) renderingCamera->targetTexture = atlas_;
  engine::Graphics::Clear(*atlas_, engine::Color(1, 1, 1, 0));
  // Drawn after the clear, which would otherwise wipe it.
  if (preoccupyAtlasTextureRef && preoccupyAtlasTextureRef->texture())
    DrawTexture({0, 0}, {kReservedSide, kReservedSide}, preoccupyAtlasTextureRef->texture(), copyNoBlendMaterial);

  // The first pass changes the width to the cell's and brings any source to the reserved side in
  // height; the second pass takes that height down to the cell's.
  downSampleX_ = MakeTexture(cellSide, kReservedSide, "_downSampleXPass");
  downSampleY_ = MakeTexture(cellSide, cellSide, "_downSampleYPass");
  blur_ = MakeTexture(cellSide, cellSide, "_blurRT");
  sharpen_ = MakeTexture(cellSide, cellSide, "_sharpenRT");

  hpfSharpenMaterial.SetFloat("_SharpenIntensity", 1);
  // The blur texture is a new object after each creation, so the material has to be bound to it
  // again.
  hpfSharpenMaterial.SetTexture("_SharpenBlurRT", blur_);
  copyMaterial.SetFloat("texelSize", 1.0f / static_cast<float>(cellSide));
  copyMaterial.SetTexture("_MaskTex", maskTexture);
  if (renderer) renderer->SetTexture(atlas_);
}

// The sizes keep their last values; only atlas_ tells whether an atlas exists.
void DynamicAtlas::ReleaseTexture() {
  for (auto* texture : {&downSampleX_, &downSampleY_, &blur_, &sharpen_, &atlas_}) {
    // Destroyed explicitly, since callers of atlasTexture or workTexture may still share the
    // pointer and resetting ours would not free the texture then.
    if (*texture) (*texture)->Destroy();
    texture->reset();
  }
  hpfSharpenMaterial.SetTexture("_SharpenBlurRT", nullptr);
  if (renderingCamera) renderingCamera->targetTexture = nullptr;
  if (renderer) renderer->SetTexture(nullptr);
}

std::shared_ptr<engine::RenderTexture> DynamicAtlas::workTexture(std::string_view name) const {
  for (const auto* texture : {&downSampleX_, &downSampleY_, &blur_, &sharpen_})
    if (*texture && (*texture)->name == name) return *texture;
  return nullptr;
}

AtlasUv DynamicAtlas::CopyTo(engine::Vector2 position, engine::Vector2 size,
                             const std::shared_ptr<engine::Texture>& texture, engine::Vector2 textureMinUv,
                             engine::Vector2 textureMaxUv) {
  if (!atlas_) {
    engine::LogError("A thumbnail was copied into the atlas while it has no texture");
    return {};
  }
  const float inset = static_cast<float>(kCellInset);
  engine::Vector2 at{position.x + inset, position.y + inset};
  engine::Vector2 extent{size.x - 2 * inset, size.y - 2 * inset};
  DrawTextureSharpen(at, extent, texture, textureMinUv, textureMaxUv);
  // In an atlas of 2048, a cell of 256 at x = 256 is drawn from 258 to 510, so xMin is about 0.126
  // and xMax about 0.249.
  return {at.x / atlasSize_.x, at.y / atlasSize_.y, (at.x + extent.x) / atlasSize_.x,
          (at.y + extent.y) / atlasSize_.y};
}

void DynamicAtlas::DrawTextureSharpen(engine::Vector2 position, engine::Vector2 size,
                                      const std::shared_ptr<engine::Texture>& texture, engine::Vector2 uvMin,
                                      engine::Vector2 uvMax) {
  // A source 1024 wide and a cell of 256 give scale 4. Without a texture the cell's width stands
  // in, which gives scale 1.
  const float sourceWidth = texture ? static_cast<float>(texture->width()) : cellSize_.x;
  lancozsResampleMaterial.SetFloat("_SourceSize", sourceWidth);
  lancozsResampleMaterial.SetFloat("_TargetSize", cellSize_.x);
  lancozsResampleMaterial.SetFloat("_Scale", sourceWidth / cellSize_.x);
  lancozsResampleMaterial.SetFloat("_Flag", 0);
  lancozsResampleMaterial.SetVector("_uvMin", {uvMin.x, uvMin.y, 0, 0});
  lancozsResampleMaterial.SetVector("_uvMax", {uvMax.x, uvMax.y, 0, 0});
  // Both passes use the same material, so this one must be drawn before the values below replace
  // its own.
  engine::Graphics::Blit(texture, *downSampleX_, &lancozsResampleMaterial);

  // The first pass has already cut out the wanted part on both axes, so the second covers the
  // whole work texture.
  lancozsResampleMaterial.SetVector("_uvMin", {0, 0, 0, 0});
  lancozsResampleMaterial.SetVector("_uvMax", {1, 1, 0, 0});
  lancozsResampleMaterial.SetFloat("_Flag", 1);
  engine::Graphics::Blit(downSampleX_, *downSampleY_, &lancozsResampleMaterial);

  // The blur has to be filled before the sharpen pass, which reads it through the texture bound in
  // CreateTexture.
  engine::Graphics::Blit(downSampleY_, *blur_, &hpfBlurMaterial);
  engine::Graphics::Blit(downSampleY_, *sharpen_, &hpfSharpenMaterial);

  DrawTexture(position, size, sharpen_, copyMaterial);
}

void DynamicAtlas::DrawTexture(engine::Vector2 position, engine::Vector2 size,
                               const std::shared_ptr<engine::Texture>& texture, const engine::Material& material) {
  if (!atlas_) return;
  engine::Graphics::PushRenderTarget(atlas_);
  engine::Graphics::PushMatrix();
  // Makes one unit one atlas pixel, so positions and sizes are given in pixels. Target and matrix
  // are pushed and popped in pairs to leave the caller's drawing state as it was.
  engine::Graphics::LoadPixelMatrix(0, atlasSize_.x, 0, atlasSize_.y);
  engine::Graphics::DrawTexture(engine::Rect(position, size), texture, &material);
  engine::Graphics::PopMatrix();
  engine::Graphics::PopRenderTarget();
}

}  // namespace data
