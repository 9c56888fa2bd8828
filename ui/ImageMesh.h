#pragma once
// The typed mesh elements with which one-mesh widgets change their look
// without rebuilding: alpha and scale (hearts, badges), sprite and alpha
// (digits, type and lock badges), left-to-right fill (progress bars) and the
// spinner that every instance turns in step. Each reads a single image
// (ImageWithExposedVertex) on its own object.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/Sprite.h"
#include "ui/MeshElement.h"

namespace ui {

// What the typed elements share: the image beside them.
class ImageMeshElement : public MeshElement {
 protected:
  ImageWithExposedVertex* image() const { return GetComponent<ImageWithExposedVertex>(); }
  static void SetAlphaOf(std::vector<VertexData>& vertices, float alpha);
};

class AlphaImageMesh : public ImageMeshElement {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float alpha);
  float scale() const { return scale_; }
  // Replaces the element's own local scale by (scale, scale, 1).
  void SetScale(float scale);

 protected:
  std::vector<VertexData> CollectVertexDatas() override;

 private:
  float alpha_ = 1, scale_ = 1;
  // The image's vertices before any transform, so a scale never applies the
  // element's offset twice.
  std::vector<engine::Vector3> untransformed_;
};

class SpriteImageMesh : public ImageMeshElement {
 public:
  void SetProperty(float alpha, std::shared_ptr<engine::Sprite> sprite);
  float alpha() const { return alpha_; }
  const std::shared_ptr<engine::Sprite>& sprite() const { return sprite_; }
  void SetAlpha(float alpha) { SetProperty(alpha, sprite_); }
  void SetSprite(std::shared_ptr<engine::Sprite> sprite) { SetProperty(alpha_, std::move(sprite)); }

 protected:
  std::vector<VertexData> CollectVertexDatas() override;

 private:
  float alpha_ = 1;
  std::shared_ptr<engine::Sprite> sprite_;
};

class FilledImageMesh : public ImageMeshElement {
 public:
  void SetProperty(float alpha, float fillAmount);
  float alpha() const { return alpha_; }
  float fillAmount() const { return fill_; }
  void SetAlpha(float alpha) { SetProperty(alpha, fill_); }
  // Clamped to 0..1.
  void SetFillAmount(float fill);

 protected:
  std::vector<VertexData> CollectVertexDatas() override;

 private:
  float alpha_ = 1, fill_ = 1;
  float xMin_ = 0, yMin_ = 0, xMax_ = 0, yMax_ = 0;
  std::shared_ptr<engine::Sprite> sprite_;
};

// Loading marks: one shared shape turned by one shared tween, once every 1.8 s.
class StaticRotateImageMesh : public ImageMeshElement {
 public:
  ~StaticRotateImageMesh() override;
  bool visible() const { return visible_; }
  void SetVisible(bool visible);
  // Pauses or resumes the shared turn; nothing before it exists.
  static void PauseTween(bool willPause);
  static float angle() { return Shared().angle; }

 protected:
  std::vector<VertexData> CollectVertexDatas() override;
  void UpdateVertexDatas() override;
  void OnDestroy() override;

 private:
  struct SharedSpinner {
    std::vector<engine::Vector3> base, rotated;
    float angle = 0;
    engine::TweenPtr tween;
    std::vector<StaticRotateImageMesh*> subscribers;
  };
  static SharedSpinner& Shared();
  static void Step(float angle);
  void Subscribe(bool on);
  bool visible_ = false;
};

// A copy of a bitmap font whose glyphs are read from a sprite of the shared
// atlas, so texts and images of one compound mesh share one texture.
class BMFontTextureAtlas : public engine::Component {
 public:
  std::shared_ptr<engine::Font> fontTemplate;
  std::shared_ptr<engine::Sprite> sharedTextureHolder;
  // Made on first use.
  std::shared_ptr<engine::Font> font();

 private:
  std::shared_ptr<engine::Font> font_;
};

}  // namespace ui
