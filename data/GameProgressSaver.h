#pragma once
// Draws the current state of an open picture into its thumbnail: the filled
// areas (in their plan colours, or from the coloured image) on white, with the
// outline over them. It is the area graphic of a small camera canvas of the
// colouring page; the outline image is its sibling, drawn after it. The
// picture is drawn upside down in engine coordinates, so that the saved PNG
// (texture row 0 on top) comes out upright.
//
//   saver.Init(specifics, rendererSize, region, coloured, outline, areaMesh);
//   co_await saver.SaveThumbnail(progress->thumbnailAddress);
//
// Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "core/ImageRenderSpecific.h"
#include "platform/engine/Math.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Graphic.h"
// RawImage.h uses the rect transform without including it.
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RawImage.h"

namespace data {

class GameProgressSaver : public engine::Graphic {
 public:
  // The area shader of `saveMaterial`: where the region image's green and blue
  // match a filled quad's stencil key, the plan colour ("_sampleFilled" 0) or
  // the coloured image "_FilledTex" ("_sampleFilled" 1); unfilled areas draw
  // nothing. Reads "_StencilTex", "_FilledTex", "_sampleFilled".
  static constexpr std::string_view kAreaShader = "Brindlemere/ProgressSaverArea";
  // The outline image's shader: line art (its main texture) as black lines, or,
  // with "_UseFilledTexture" 1 and "_blackLineOpen" 0, lines tinted with half
  // the coloured image "_FilledTex".
  static constexpr std::string_view kOutlineShader = "Brindlemere/ProgressSaverOutline";
  // Puts both shaders in the engine's registry; later calls do nothing.
  static void RegisterShaders();

  // ---- Scene fields ----
  engine::Camera* cam = nullptr;
  engine::RawImage* outlineRenderer = nullptr;
  engine::RectTransform* outlineRect = nullptr;
  engine::RectTransform* areaRect = nullptr;
  std::shared_ptr<engine::Material> saveMaterial;

  GameProgressSaver();
  ~GameProgressSaver() override;

  // Takes the picture's textures and area mesh (positions in renderer units,
  // origin at the picture's bottom-left) and makes a new thumbnail target of
  // the specifics' thumbnail size. Throws std::invalid_argument for a
  // renderer or thumbnail size without area.
  void Init(const core::ImageRenderSpecific& renderSpecific, engine::Vector2 rendererSize,
            std::shared_ptr<engine::Texture> stencilTexture, std::shared_ptr<engine::Texture> filledTexture,
            std::shared_ptr<engine::Texture> outlineTexture, std::shared_ptr<const engine::Mesh> mesh);
  // Draws the picture's current state into `texture`, filling it.
  void SaveToTexture(const std::shared_ptr<engine::RenderTexture>& texture);
  // The saver's own target, freshly drawn.
  std::shared_ptr<engine::RenderTexture> thumbnailTexture();
  // Draws the thumbnail and writes it as a PNG file; a save that cannot be
  // made faults the task.
  engine::Task<> SaveThumbnail(std::string filePath);

  const engine::Mesh* customMesh() const override { return mesh_.get(); }
  engine::Material materialForRendering() const override;

  const std::shared_ptr<const engine::Mesh>& mesh() const { return mesh_; }
  const core::ImageRenderSpecific& renderSpecific() const { return renderSpecific_; }
  engine::Vector2 rendererSize() const { return rendererSize_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::RenderTexture> renderTexture_;
  std::shared_ptr<const engine::Mesh> mesh_;
  core::ImageRenderSpecific renderSpecific_;
  engine::Vector2 rendererSize_;
};

}  // namespace data
