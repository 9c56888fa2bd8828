#pragma once
// The shared texture the library pages draw their thumbnails from. It owns
// the atlas render texture, the four work textures of the copy passes and the
// five materials, and copies part of an image into a rectangle of the atlas:
// resampled to the cell size in two Lanczos passes, sharpened against a
// blurred copy of itself and copied through the cell mask.
//
// The textures exist between CreateTexture and ReleaseTexture; they are made
// for the sizes of that moment, so a change of thumbnail scale is a release
// followed by a new CreateTexture.

#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Texture.h"

namespace engine {
class Camera;
class RawImage;
class Sprite;
}  // namespace engine

namespace data {

// A rectangle of the atlas in its texture coordinates (y up); zero until placed.
struct AtlasUv {
  float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  engine::Rect rect() const { return engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax); }
  bool operator==(const AtlasUv&) const = default;
};

class DynamicAtlas {
 public:
  // The side of the reserved corner and the height of the horizontal pass.
  static constexpr int kReservedSide = 512;
  // Every copied rectangle keeps this many pixels from its cell's edges, so
  // bilinear reads of one thumbnail never reach its neighbours.
  static constexpr int kCellInset = 2;

  DynamicAtlas();
  ~DynamicAtlas();

  engine::Material copyMaterial;
  engine::Material copyNoBlendMaterial;
  engine::Material lancozsResampleMaterial;
  engine::Material hpfBlurMaterial;
  engine::Material hpfSharpenMaterial;
  // Set by the scene; all optional. The camera only holds the target, the
  // image element shows the atlas, the sprite fills the reserved corner.
  engine::Camera* renderingCamera = nullptr;
  engine::RawImage* renderer = nullptr;
  std::shared_ptr<engine::Sprite> preoccupyAtlasTextureRef;
  // The cell mask; the default is fully opaque.
  std::shared_ptr<engine::Texture> maskTexture;

  // Makes the atlas and work textures for the framework's current sizes (the
  // dynamic texture size and the thumbnail present size); any textures made
  // before are released first.
  void CreateTexture();
  // The same for given sizes.
  void CreateTexture(int atlasSide, int cellSide);
  // Destroys the work textures and the atlas texture.
  void ReleaseTexture();

  // Copies textureMinUv…textureMaxUv of `texture` into the rectangle inset by
  // kCellInset, and returns that inset rectangle in atlas coordinates. Does
  // nothing (and returns zero) without an atlas.
  AtlasUv CopyTo(engine::Vector2 position, engine::Vector2 size, const std::shared_ptr<engine::Texture>& texture,
                 engine::Vector2 textureMinUv, engine::Vector2 textureMaxUv);
  // Draws `texture` at a pixel rectangle of the atlas with `material`.
  void DrawTexture(engine::Vector2 position, engine::Vector2 size, const std::shared_ptr<engine::Texture>& texture,
                   const engine::Material& material);

  const std::shared_ptr<engine::RenderTexture>& atlasTexture() const { return atlas_; }
  engine::Vector2 atlasSize() const { return atlasSize_; }
  engine::Vector2 cellSize() const { return cellSize_; }

  // The work textures, by name ("_downSampleXPass", "_downSampleYPass", "_blurRT", "_sharpenRT").
  std::shared_ptr<engine::RenderTexture> workTexture(std::string_view name) const;

 private:
  void DrawTextureSharpen(engine::Vector2 position, engine::Vector2 size,
                          const std::shared_ptr<engine::Texture>& texture, engine::Vector2 uvMin,
                          engine::Vector2 uvMax);
  static std::shared_ptr<engine::RenderTexture> MakeTexture(int width, int height, const char* name);

  std::shared_ptr<engine::RenderTexture> atlas_;
  std::shared_ptr<engine::RenderTexture> downSampleX_, downSampleY_, blur_, sharpen_;
  engine::Vector2 atlasSize_, cellSize_;
};

}  // namespace data
