#pragma once
// An interface graphic that shows a sprite (or a plain colour without one):
// stretched over the rectangle, nine-sliced by the sprite's border, or
// filled in part (left to right, or a clockwise ring from the top).

#include <memory>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Radial360 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) {
    sprite_ = std::move(sprite);
    SetAllDirty();
  }
  // Shown instead of `sprite` while set.
  const std::shared_ptr<Sprite>& overrideSprite() const { return override_ ? override_ : sprite_; }
  void SetOverrideSprite(std::shared_ptr<Sprite> sprite) {
    override_ = std::move(sprite);
    SetAllDirty();
  }

  Type type() const { return type_; }
  void SetType(Type type) {
    type_ = type;
    SetVerticesDirty();
  }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) {
    fillMethod_ = method;
    SetVerticesDirty();
  }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  // Sliced borders are the sprite's border divided by this.
  float pixelsPerUnitMultiplier() const { return multiplier_; }
  void SetPixelsPerUnitMultiplier(float m) {
    multiplier_ = m > 0 ? m : 1;
    SetVerticesDirty();
  }

  // Sizes the rectangle to the sprite's pixels (in canvas units).
  void SetNativeSize();

  std::shared_ptr<Texture> mainTexture() const override;
  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void BuildGeometry(MeshBuilder& vh) override;

 private:
  float SpriteUnitsPerPixel() const;
  void Sliced(MeshBuilder& vh, Rect r, Color32 c) const;
  void Filled(MeshBuilder& vh, Rect r, Rect uv, Color32 c) const;

  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Sprite> override_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  float multiplier_ = 1;
};

}  // namespace engine
