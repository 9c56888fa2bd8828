#pragma once
// A rectangle of a texture used by images: its pixel rectangle, pivot,
// pixels per unit and the border that sliced images keep unstretched.
// Sprites are shared (atlases hand out the same one to every image).

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Math.h"

namespace engine {

class Texture;

class Sprite {
 public:
  // `rect` in texture pixels from the bottom-left; `border` is left, bottom,
  // right, top in pixels.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, Vector4 border = {});
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

  std::string name;

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Rect textureRect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector4 border() const { return border_; }
  // The rectangle in uv space (0…1 across the texture, y up).
  Rect outerUV() const;
  // Corners in uv space: top-left, top-right, bottom-left, bottom-right.
  std::array<Vector2, 4> uv() const;

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  float pixelsPerUnit_ = 100;
  Vector4 border_;
};

}  // namespace engine
