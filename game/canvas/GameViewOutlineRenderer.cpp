/*
 * Gives an image a material of its own that draws the outline texture, plain or combined with the
 * filled texture. Init asks MaterialFor for a fresh copy of the fitting base material, adds the
 * outline and hands it to the image.
 */
#include "game/canvas/GameViewOutlineRenderer.h"

#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "game/canvas/CanvasShaders.h"

namespace game {

// The base materials come in by reference, so one created here stays in the caller's field for the
// next call. Returning a copy keeps one picture's textures and settings out of the shared base.
// Without a config the black line value is 0.
std::shared_ptr<engine::Material> GameViewOutlineRenderer::MaterialFor(std::shared_ptr<engine::Material>& raw,
                                                                       std::shared_ptr<engine::Material>& blended,
                                                                       const std::shared_ptr<engine::Texture>& filled) {
  RegisterCanvasShaders();
  const core::GlobalConfig* config = core::Framework::globalConfig();
  const float blackLineOpen = static_cast<float>(config ? config->black_line_open() : 0);
  if (!filled) {
    if (!raw) raw = std::make_shared<engine::Material>(shaders::kOutlineRaw);
    auto material = std::make_shared<engine::Material>(*raw);
    material->SetFloat("_blackLineOpen", blackLineOpen);
    return material;
  }
  if (!blended) blended = std::make_shared<engine::Material>(shaders::kOutlineBlended);
  auto material = std::make_shared<engine::Material>(*blended);
  material->SetFloat("_blackLineOpen", blackLineOpen);
  material->SetTexture("_FilledTex", filled);
  return material;
}

void GameViewOutlineRenderer::Init(std::shared_ptr<engine::Texture> outlineTexture,
                                   std::shared_ptr<engine::Texture> filldedTexture) {
  if (outlineTexture) outlineTexture->filterMode = engine::FilterMode::Trilinear;
  if (!image) return;
  auto material = MaterialFor(rawMaterial, blendedMateral, filldedTexture);
  material->SetTexture("_OutlineTex", outlineTexture);
  image->material = material;
  // Tells the image that its material was replaced.
  image->SetMaterialDirty();
}

}  // namespace game
