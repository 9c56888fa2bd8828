/*
 * Builds sprites from a texture and a pixel rectangle, and turns that rectangle into uv
 * coordinates on request.
 */
#include "platform/engine/ui/Sprite.h"

#include "platform/engine/graphics/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, Vector4 border) {
  auto s = std::make_shared<Sprite>();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->border_ = border;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  // The size is read before the texture is moved into the call below; a null texture gives an
  // empty rectangle.
  Rect r{0, 0, texture ? static_cast<float>(texture->width()) : 0, texture ? static_cast<float>(texture->height()) : 0};
  return Create(std::move(texture), r);
}

Rect Sprite::outerUV() const {
  if (!texture_ || texture_->width() == 0 || texture_->height() == 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  // A rectangle at x = 64, 32 wide, in a texture 256 wide gives x = 0.25 and width 0.125.
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

std::array<Vector2, 4> Sprite::uv() const {
  Rect u = outerUV();
  return {Vector2{u.xMin(), u.yMax()}, Vector2{u.xMax(), u.yMax()}, Vector2{u.xMin(), u.yMin()},
          Vector2{u.xMax(), u.yMin()}};
}

}  // namespace engine
