#pragma once
// An interface graphic that shows any texture (render textures included)
// through a uv rectangle, for pictures, thumbnails and work textures.

#include <memory>

#include "platform/engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    SetMaterialDirty();
  }
  Rect uvRect() const { return uvRect_; }
  void SetUVRect(Rect uv) {
    uvRect_ = uv;
    SetVerticesDirty();
  }

  std::shared_ptr<Texture> mainTexture() const override { return texture_; }

 protected:
  void BuildGeometry(MeshBuilder& vh) override { vh.AddRect(rectTransform().rect(), uvRect_, color); }

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
