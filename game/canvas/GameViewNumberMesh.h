#pragma once
// Draws the plan number inside every area of the open picture as one mesh of
// digit quads. Numbers are grouped by their area's font size; as the user
// zooms in, the groups of smaller numbers fade in one after another, and a
// number vanishes at the next frame once its area is filled.
//
// The page that hosts it may wire:
//   numberTemplates   ten images of the digits 0 to 9 sharing one texture,
//                     each generating one quad (their geometry is the digit
//                     template, in template units); when left empty the mesh
//                     uses its own digits, drawn at start-up from the
//                     engine's font into one texture (DigitTexture()), each a
//                     quad kDigitHeight template units high, centred
// and gives the graphic's rect transform the renderer's space (the same
// placement as the area renderer).
//
//   co_await numbers.GenerateNumbers(areas, stencilSize, rendererSize);
//   numbers.UpdateNumberAlpha(detailLevel);

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "data/records/PlanArea.h"
#include "platform/engine/Math.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/ui/Graphic.h"
#include "ui/MeshElement.h"

namespace game {

class GameViewNumberMesh : public engine::Graphic {
 public:
  static constexpr float minScale = 0.006f;
  static constexpr float scaleRange = 0.2f;
  static constexpr int minFontSize = 5;
  static constexpr int maxFontSize = 120;
  static constexpr float kDigitHeight = 160;  // template units of the built-in digits
  static constexpr int kMaxVertices = 65535;

  class NumberData {
   public:
    data::Area* area = nullptr;
    int firstVertex = 0, endVertex = 0;
    GameViewNumberMesh* owner = nullptr;
    int listenerId = -1;

    float currentAlpha() const { return currentAlpha_; }
    // Skipped for filled areas and unchanged values.
    void currentAlpha(float value);
    void ForceUpdateAlpha(float value);

   private:
    float currentAlpha_ = 1;
  };

  // ---- Scene fields ----
  std::vector<ui::ImageWithExposedVertex*> numberTemplates;

  GameViewNumberMesh();
  ~GameViewNumberMesh() override;

  engine::Task<> GenerateNumbers(std::map<int32_t, data::Area*> areas, engine::Vector2 stencilSize,
                                 engine::Vector2 rendererSize);
  void UpdateNumberAlpha(float detailLevel);
  float GetNormalizedLevel(float fontSize) const;
  void Reset();

  static float FontSizeToScale(float fontSize);
  // One texture of the ten digits, dark grey with the font's coverage in
  // alpha, and each digit's uv rectangle and size in pixels.
  struct Digits {
    std::shared_ptr<engine::Texture2D> texture;
    std::array<engine::Rect, 10> uv;
    std::array<engine::Vector2, 10> size;
  };
  static Digits DigitTexture();

  const std::map<int, std::vector<NumberData*>>& sizeLevels() const { return sizeLevels_; }
  const std::vector<engine::VertexData>& numberVertices() const { return numberVertices_; }
  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }

  const engine::Mesh* customMesh() const override { return mesh_.get(); }
  std::shared_ptr<engine::Texture> mainTexture() const override;

 protected:
  void Awake() override;
  void Update() override;
  // Without a mesh of its own it draws nothing.
  void BuildGeometry(engine::MeshBuilder&) override {}

 private:
  void BuildTemplates();
  void Upload();
  void RemoveListeners();

  std::array<std::array<engine::VertexData, 6>, 10> digitTemplates_{};
  std::shared_ptr<engine::Texture> digitTexture_;
  std::vector<engine::VertexData> numberVertices_;
  std::map<int, std::vector<NumberData*>> sizeLevels_;
  std::vector<std::unique_ptr<NumberData>> numbers_;
  std::shared_ptr<engine::Mesh> mesh_;
  bool verticesDirty_ = false;
  std::shared_ptr<bool> alive_;
};

}  // namespace game
