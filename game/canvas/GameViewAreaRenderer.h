#pragma once
// Draws every numbered area of the open picture as one mesh: each area is one
// quad over its bounding box in the region image, and the area shader keeps
// only the quad's own pixels (the region image's green and blue equal the
// quad's key), so quads overlap freely. Filling, highlighting and the fill
// reveal change vertex data only; no texture is written while colouring.
//
// The page that hosts it wires, before Init:
//   normalMaterial    material of the plain area shader (pictures without a
//                     coloured image); made from shaders::kAreaPlain when unset
//   texturedMaterial  material of the textured area shader; made from
//                     shaders::kAreaTextured when unset
// and gives the graphic's rect transform a pivot and anchors such that its
// local origin is the picture's bottom-left corner (Init sets the size).
//
//   co_await renderer.Init(areas, specific, rendererSize, textures.GetTexture("stencil"),
//                          textures.GetTexture("filled"), textures.GetTexture("grid"),
//                          textures.GetData("stencil"), boxes);
//   renderer.HighlightArea(area, true);
//   renderer.FillArea(area, true, tapInRenderer);

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/BBox.h"
#include "core/Exceptions.h"
#include "core/ImageRenderSpecific.h"
#include "data/plugin/JavaUtil.h"
#include "data/records/PlanArea.h"
#include "platform/engine/Math.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/ui/Graphic.h"

namespace game {

class GameViewAreaRendererException : public core::AppException {
 public:
  using core::AppException::AppException;
};

// One area's bounding box in region pixels (x the column, y the row from the top).
struct BBox {
  int32_t minX = 9999, maxX = 0, minY = 9999, maxY = 0;
  int32_t pixelCount = 0;
  int32_t areaId = 0;

  static BBox From(const core::BBox& stored) {
    return {stored.minX, stored.maxX, stored.minY, stored.maxY, stored.pixelCount, stored.areaId};
  }
  engine::Vector2 TopLeft() const { return {float(minX - 5), float(maxY + 5)}; }
  engine::Vector2 TopRight() const { return {float(maxX + 5), float(maxY + 5)}; }
  engine::Vector2 BottomLeft() const { return {float(minX - 5), float(minY - 5)}; }
  engine::Vector2 BottomRight() const { return {float(maxX + 5), float(minY - 5)}; }
  engine::Vector2 center() const { return {(minX + maxX) * 0.5f, (minY + maxY) * 0.5f}; }
  int64_t area() const { return int64_t(maxY - minY) * (maxX - minX); }
  int64_t unfillRate() const { return area() - pixelCount; }
};

enum class AreaRendererLoadState { Loading = 0, Finished = 1, Stopped = 2, Failed = 3 };

using ModelAreas = std::map<int32_t, data::Area*>;

class GameViewAreaRenderer : public engine::Graphic {
 public:
  // The renderer's record of one area; its vertices are [firstVertex, endVertex).
  struct Area {
    int firstVertex = 0, endVertex = 0;
    int filled = 0, highlighted = 0, animating = 0;
    float radiusSquared = 0, revealAlpha = 0;
    BBox box;
  };
  struct AnimationData {
    Area* area = nullptr;
    float elapsed = 0, targetRadiusSquared = 0, radius = 0;
    bool finished() const { return targetRadiusSquared <= area->radiusSquared && area->revealAlpha == 1.0f; }
  };
  class LoadTask;

  static constexpr int kMaxAreas = 16383;
  static constexpr engine::MeshUpdateFlags meshUpdateFlags =
      engine::MeshUpdateFlags::DontValidateIndices | engine::MeshUpdateFlags::DontResetBoneBounds |
      engine::MeshUpdateFlags::DontNotifyMeshUsers | engine::MeshUpdateFlags::DontRecalculateBounds;

  // ---- Scene fields ----
  std::shared_ptr<engine::Material> normalMaterial;
  std::shared_ptr<engine::Material> texturedMaterial;

  GameViewAreaRenderer();
  ~GameViewAreaRenderer() override;

  // `areas` must outlive the renderer's use of them (the picture's areas).
  // Fails with GameViewAreaRendererException "GameViewAreaRenderer Init
  // Failed" when the load is stopped by a newer Init or Clear, or fails.
  engine::Task<> Init(ModelAreas areas, core::ImageRenderSpecific renderSpecific, engine::Vector2 rendererSize,
                      std::shared_ptr<engine::Texture> stencilTexture, std::shared_ptr<engine::Texture> filledTexture,
                      std::shared_ptr<engine::Texture> gridTexture,
                      std::shared_ptr<data::NativePixelArray> stencilColors,
                      std::optional<std::vector<core::BBox>> loadedBBoxes);

  void FillArea(const data::Area& area, bool withAnimation, engine::Vector2 fillPosInRenderer);
  void HighlightArea(const data::Area& area, bool flag);
  void AllFillImmediately();
  void ForceComplete();
  void ResetFillArea();
  void DisableAnimation();
  void EnableAnimation();
  void Clear();

  // The region pixel at column x and row ⌊height⌋ − y from the top (y counts
  // from the bottom, the bottom row at y = 1); transparent black outside.
  engine::Color32 GetStencilColor(int x, int y) const;
  engine::Vector2 stencilSize() const;
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

  bool EnableSplatterEffect() const;
  void EnableSplatterEffect(bool value) { splatterEnabled_ = value; }

  // For the page and tests.
  const std::map<int32_t, Area>& areaRecords() const { return areaRecords_; }
  const std::vector<engine::AreaVertex>& vertices() const { return vertices_; }
  std::size_t runningAnimations() const { return animations_.size(); }
  engine::Vector2 rendererSize() const { return rendererSize_; }
  const std::shared_ptr<engine::Material>& currentMaterial() const { return currentMaterial_; }
  float gridScale() const { return gridScale_; }

  // Engine duties.
  const engine::Mesh* customMesh() const override { return mesh_.get(); }
  engine::Material materialForRendering() const override;

  // Box scanning of a region pixel array (top row first), as the load runs it.
  static std::vector<BBox> GenBBoxes(const data::NativePixelArray& pixels, int width, int height);
  static float CalculateSpeed(float elapsed);

 protected:
  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  // Without a mesh of its own it draws nothing.
  void BuildGeometry(engine::MeshBuilder&) override {}

 private:
  void UpdateMaterial();
  void UpdateArea(Area& record);
  void UpdateVertices();
  void UpdateCenter(Area& record, engine::Vector2 centre);
  float MaxRadius(const Area& record, engine::Vector2 centre) const;
  Area* Find(const data::Area& area);
  static void Release(std::shared_ptr<data::NativePixelArray>& pixels);

  std::shared_ptr<engine::Material> currentMaterial_;
  std::shared_ptr<engine::Mesh> mesh_;
  bool verticesDirty_ = false;
  std::vector<engine::AreaVertex> vertices_;
  std::map<int32_t, Area> areaRecords_;
  std::shared_ptr<data::NativePixelArray> stencilColors_;
  std::shared_ptr<LoadTask> loadTask_;
  engine::Vector2 rendererSize_;
  core::ImageRenderSpecific renderSpecific_;
  std::shared_ptr<engine::Texture> stencilTexture_, filledTexture_, gridTexture_;
  std::vector<AnimationData> animations_;
  float gridScale_ = 100;
  float gridRatio_ = 1;
  bool splatterEnabled_ = false;
  std::shared_ptr<bool> alive_;
};

}  // namespace game
