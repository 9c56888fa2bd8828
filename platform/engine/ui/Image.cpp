/*
 * Generates an image's geometry as a plain quad, a nine-slice grid or a partial fill, taking uvs
 * from the override sprite. BuildGeometry picks the shape by type, and a sliced image without
 * borders falls back to the plain quad. Sprite pixels become canvas units through
 * SpriteUnitsPerPixel, which the native size, the preferred sizes and the slice borders share.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/graphics/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = math::Clamp01(amount);
  SetVerticesDirty();
}

std::shared_ptr<Texture> Image::mainTexture() const {
  const auto& s = overrideSprite();
  return s ? s->texture() : nullptr;
}

// With a reference of 100 and a sprite of 200 pixels per unit, one sprite pixel covers 0.5 canvas
// units. Without a canvas the reference is taken as 100.
float Image::SpriteUnitsPerPixel() const {
  const auto& s = overrideSprite();
  Canvas* c = canvas();
  float reference = c ? c->referencePixelsPerUnit : 100;
  return s ? reference / s->pixelsPerUnit() : 1;
}

void Image::SetNativeSize() {
  const auto& s = overrideSprite();
  if (!s) return;
  // Collapsing the anchors makes sizeDelta the actual size, whatever the parent's size.
  rectTransform().anchorMax = rectTransform().anchorMin;
  rectTransform().sizeDelta = s->rect().size() * SpriteUnitsPerPixel();
  SetVerticesDirty();
}

float Image::preferredWidth() const {
  const auto& s = overrideSprite();
  return s ? s->rect().width * SpriteUnitsPerPixel() : 0;
}

float Image::preferredHeight() const {
  const auto& s = overrideSprite();
  return s ? s->rect().height * SpriteUnitsPerPixel() : 0;
}

void Image::BuildGeometry(MeshBuilder& vh) {
  Rect r = rectTransform().rect();
  const auto& s = overrideSprite();
  Rect uv = s ? s->outerUV() : Rect{0, 0, 1, 1};
  Color32 c = color;
  switch (type_) {
    case Type::Simple:
      vh.AddRect(r, uv, c);
      break;
    case Type::Sliced:
      if (s && s->border() != Vector4::zero()) {
        Sliced(vh, r, c);
      } else {
        vh.AddRect(r, uv, c);
      }
      break;
    case Type::Filled:
      Filled(vh, r, uv, c);
      break;
  }
}

void Image::Sliced(MeshBuilder& vh, Rect r, Color32 c) const {
  const Sprite& s = *overrideSprite();
  Vector4 b = s.border();  // left, bottom, right, top in sprite pixels
  // A larger multiplier makes the drawn borders thinner.
  float scale = SpriteUnitsPerPixel() / multiplier_;
  float left = b.x * scale, bottom = b.y * scale, right = b.z * scale, top = b.w * scale;
  // Borders wider than the rectangle shrink in proportion, as a stretched
  // sliced image would otherwise fold over itself.
  if (left + right > r.width && left + right > 0) {
    // Borders of 30 and 30 in a rect 40 wide are scaled by 2/3 to 20 each, which leaves no middle
    // column.
    float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height && bottom + top > 0) {
    float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  Rect uv = s.outerUV();
  float tw = s.texture() ? static_cast<float>(s.texture()->width()) : 1;
  float th = s.texture() ? static_cast<float>(s.texture()->height()) : 1;
  float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  // The uv cuts use the unscaled border, so a corner shows all its texels even when it is drawn
  // smaller. A border of 8 in a texture 64 wide cuts 0.125 in from the edge.
  float us[4] = {uv.xMin(), uv.xMin() + b.x / tw, uv.xMax() - b.z / tw, uv.xMax()};
  float vs[4] = {uv.yMin(), uv.yMin() + b.y / th, uv.yMax() - b.w / th, uv.yMax()};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Cells without area, such as a missing border or a squeezed-out middle, add no vertices.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      vh.AddRect(Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]), Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1]),
                 c);
    }
}

void Image::Filled(MeshBuilder& vh, Rect r, Rect uv, Color32 c) const {
  if (fillAmount_ <= 0) return;
  if (fillMethod_ == FillMethod::Horizontal) {
    // Rect and uvs are cut by the same share, so the picture is revealed from the left rather than
    // squeezed.
    vh.AddRect({r.x, r.y, r.width * fillAmount_, r.height}, {uv.x, uv.y, uv.width * fillAmount_, uv.height}, c);
    return;
  }
  // A ring swept clockwise from the top: fan triangles from the centre to
  // points on the rectangle's edge, one per 1/32 of a turn, the last one cut
  // at the fill amount.
  Vector2 centre = r.center();
  auto vertexAt = [&](Vector2 p) {
    // A rect with no width or height maps to uv offset 0 instead of dividing by zero.
    float u = r.width != 0 ? (p.x - r.x) / r.width : 0, v = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return InterfaceVertex{Vector3{p.x, p.y, 0}, c, Vector2{uv.x + u * uv.width, uv.y + v * uv.height}};
  };
  auto edgePoint = [&](float turn) {
    float a = turn * 2 * math::kPi;
    Vector2 d{std::sin(a), std::cos(a)};  // clockwise from the top
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // The ray is lengthened until it meets the nearer pair of sides; the huge value rules out a
    // pair it runs parallel to. In a 100 by 50 rect, turn 0.125 gives k of about 35.4, so the
    // point lies 25 right and 25 up from the centre, on the top edge.
    float k = std::min(std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : 1e30f,
                       std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : 1e30f);
    return centre + d * k;
  };
  constexpr int kSteps = 32;
  InterfaceVertex mid = vertexAt(centre);
  for (int i = 0; i < kSteps; ++i) {
    float a0 = static_cast<float>(i) / kSteps;
    if (a0 >= fillAmount_) break;
    // A fill of 0.1 gives three full steps and a fourth from 0.09375 that is cut at 0.1.
    float a1 = std::min(static_cast<float>(i + 1) / kSteps, fillAmount_);
    vh.AddTriangle(mid, vertexAt(edgePoint(a0)), vertexAt(edgePoint(a1)));
  }
}

}  // namespace engine
