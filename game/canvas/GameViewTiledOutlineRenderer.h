#pragma once
// Draws the picture's black line art (its one-page PDF) over the area
// renderer: a base texture of the whole page rendered once, plus, while the
// canvas is zoomed in, one sharp tile covering the visible part of the page at
// the current zoom, rendered again each time a pan or zoom ends. The tile
// replaces the base outline inside its border; zooming back to 1 clears it.
//
// The page that hosts it wires:
//   image            the raw image the outline shows in, laid over the area
//                    renderer with the picture's size
//   rawMaterial      material of shaders::kOutlineRaw (pictures without a
//                    coloured image); made from the shader when unset
//   blendedMateral   material of shaders::kOutlineBlended; likewise
//
//   co_await outline.Init(pdfPath, textures.GetTexture("filled"), specific, rendererSize);
//   outline.ReloadOutlineTexture(zoomScale, content.anchoredPosition());   // at every pan or zoom end

#include <memory>
#include <optional>
#include <string>

#include "core/ImageRenderSpecific.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Texture2D.h"
// RawImage.h uses the rect transform without including it.
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RawImage.h"

namespace game {

class GameViewTiledOutlineRenderer : public engine::Component {
 public:
  struct ResolutionParamEntity {
    int tiledBaseResolution = 256;
    int fullBaseResolution = 256;
    engine::Vector2 clipViewSize{256, 256};
    int tileTransferUnitSize = 256;
    engine::Vector2 ClipViewRect() const { return clipViewRect_; }
    void ClipViewRect(engine::Vector2 v) { clipViewSize = clipViewRect_ = v; }
    void CalculateClipViewRect() { clipViewRect_ = clipViewSize; }

   private:
    engine::Vector2 clipViewRect_{256, 256};
  };
  struct RenderTask {
    float zoomScale = 1;
    engine::Vector2 anchoredPosition;
  };

  // ---- Scene fields ----
  engine::RawImage* image = nullptr;
  std::shared_ptr<engine::Material> blendedMateral;
  std::shared_ptr<engine::Material> rawMaterial;

  GameViewTiledOutlineRenderer();
  ~GameViewTiledOutlineRenderer() override;

  // Fails with the resource service's exception when the base cannot be rendered.
  engine::Task<> Init(std::string outlineTextureUrl, std::shared_ptr<engine::Texture> filldedTexture,
                      core::ImageRenderSpecific specific, engine::Vector2 renderSize);
  void ReloadOutlineTexture(float zoomScale, engine::Vector2 anchoredPosition);
  // With a texture: shows it (upside down, the default material) in place of
  // the outline; without: hides the renderer.
  void Hide(std::shared_ptr<engine::Texture> texture);
  void Dispose();

  const std::shared_ptr<engine::Texture>& outlineTexture() const { return outlineTexture_; }
  const std::shared_ptr<engine::Material>& material() const { return material_; }
  const ResolutionParamEntity& resolutionParams() { return Params(); }
  int currentTile() const { return currentTile_; }
  const std::shared_ptr<engine::Texture2D>& tile(int index) const { return tiles_[index]; }

  // Class-wide: at most one tile renders at a time in the whole app.
  static std::optional<RenderTask> pendingTask;
  static bool tileRendering;

 protected:
  void Update() override;

 private:
  const ResolutionParamEntity& Params();
  engine::Task<> FillRect();
  void ClearRect();

  std::optional<ResolutionParamEntity> params_;
  int currentTile_ = 0;
  std::shared_ptr<engine::Texture2D> tiles_[2];
  std::shared_ptr<engine::Texture> outlineTexture_;
  std::shared_ptr<engine::Texture> filledTexture_;
  std::shared_ptr<engine::Material> material_;
  engine::Vector2 renderSize_;
  core::ImageRenderSpecific renderSpecific_;
  std::string outlineUrl_;
  float scaleFactor_ = 1;
  std::shared_ptr<bool> alive_;
};

}  // namespace game
