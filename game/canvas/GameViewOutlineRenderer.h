#pragma once
// The plain outline of the finish screen: shows an outline texture it is
// given, black or tinted by the coloured image, with no tiles.
//
// The page wires `image`, `rawMaterial` and `blendedMateral` as for the
// tiled renderer (GameViewTiledOutlineRenderer.h).

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/graphics/Material.h"
// RawImage.h uses the rect transform without including it.
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/RawImage.h"

namespace game {

class GameViewOutlineRenderer : public engine::Component {
 public:
  engine::RawImage* image = nullptr;
  std::shared_ptr<engine::Material> blendedMateral;
  std::shared_ptr<engine::Material> rawMaterial;

  void Init(std::shared_ptr<engine::Texture> outlineTexture, std::shared_ptr<engine::Texture> filldedTexture);

  // A new copy of `raw` (made from its shader when unset) without a coloured
  // texture, else of `blended` with "_FilledTex" and "_blackLineOpen" set;
  // shared by both outline renderers.
  static std::shared_ptr<engine::Material> MaterialFor(std::shared_ptr<engine::Material>& raw,
                                                       std::shared_ptr<engine::Material>& blended,
                                                       const std::shared_ptr<engine::Texture>& filled);
};

}  // namespace game
