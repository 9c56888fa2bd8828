/*
 * Changes alpha, scale, sprite, fill or rotation by editing the kept vertices in place and then
 * calling Refresh, which hands them to the listeners. Setters call vertexDatas() before they touch
 * a vertex: the first call collects from the image, and collecting after an edit would overwrite
 * it. Spinners differ in that they share one shape and one tween, whose steps refresh the visible
 * ones. The font class at the end stands apart: it remaps glyph uvs into an atlas sprite.
 */
#include "ui/ImageMesh.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/ui/RectTransform.h"

namespace ui {

void ImageMeshElement::SetAlphaOf(std::vector<VertexData>& vertices, float alpha) {
  for (auto& v : vertices) v.color.w = alpha;
}

// ---- AlphaImageMesh -------------------------------------------------------------

std::vector<VertexData> AlphaImageMesh::CollectVertexDatas() {
  auto* img = image();
  if (!img) return {};
  // Stored in the same order as the returned vertices, because SetScale pairs the two lists by
  // index.
  untransformed_.clear();
  for (auto& v : img->vertexData()) untransformed_.push_back(v.position);
  return Collect(img->vertexData(), LocalMatrix(), uvScale());
}

void AlphaImageMesh::SetAlpha(float alpha) {
  if (alpha == alpha_) return;
  auto& v = vertexDatas();
  SetAlphaOf(v, alpha);
  alpha_ = alpha;
  Refresh(true);
}

void AlphaImageMesh::SetScale(float scale) {
  if (scale == scale_) return;
  auto& v = vertexDatas();
  auto& rt = engine::RectTransformOf(sceneObject());
  auto m = engine::Matrix4x4::TRS(rt.localPosition(), rt.localRotation, {scale, scale, 1});
  // With no rotation, an offset of 10, a vertex at x = 2 and scale 2 give 10 + 2 * 2 = 14.
  // Starting from the collected position, 12, would give 34.
  for (size_t i = 0; i < v.size() && i < untransformed_.size(); ++i) v[i].position = m.MultiplyPoint3x4(untransformed_[i]);
  scale_ = scale;
  Refresh(true);
}

// ---- SpriteImageMesh ----------------------------------------------------------------

std::vector<VertexData> SpriteImageMesh::CollectVertexDatas() {
  auto* img = image();
  if (!img) return {};
  sprite_ = img->sprite();
  return Collect(img->vertexData(), LocalMatrix(), uvScale());
}

void SpriteImageMesh::SetProperty(float alpha, std::shared_ptr<engine::Sprite> sprite) {
  // Must come before the sprite comparison, since the first collection sets sprite_ from the
  // image.
  auto& v = vertexDatas();
  bool changed = false;
  if (alpha != alpha_) {
    SetAlphaOf(v, alpha);
    alpha_ = alpha;
    changed = true;
  }
  if (sprite != sprite_) {
    // A null sprite is remembered but leaves the uvs as they are.
    if (sprite && v.size() >= 6) {
      engine::Rect uv = sprite->outerUV();
      engine::Vector2 s = uvScale();
      // Two triangles: bottom-left, top-left, top-right, then top-right, bottom-right,
      // bottom-left. The order has to match that of the image's vertices.
      const engine::Vector2 corners[6] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()},
                                          {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}, {uv.xMin(), uv.yMin()}};
      for (int i = 0; i < 6; ++i) v[static_cast<size_t>(i)].uv0 = {corners[i].x * s.x, corners[i].y * s.y};
    }
    sprite_ = std::move(sprite);
    changed = true;
  }
  // Even with nothing changed, this writes once after the first collection, which marked the
  // element dirty.
  Refresh(changed);
}

// ---- FilledImageMesh -------------------------------------------------------------------

std::vector<VertexData> FilledImageMesh::CollectVertexDatas() {
  auto* img = image();
  if (!img) return {};
  sprite_ = img->sprite();
  auto out = Collect(img->vertexData(), LocalMatrix(), uvScale());
  // These are the edges at full width. Each fill is worked out from them, so a bar that was
  // shortened can grow again.
  if (out.size() >= 6) {
    // Bottom-left is vertex 0, top-right vertex 2.
    xMin_ = out[0].position.x;
    yMin_ = out[0].position.y;
    xMax_ = out[2].position.x;
    yMax_ = out[2].position.y;
  }
  return out;
}

// Clamped here because SetProperty interpolates with the amount as given.
void FilledImageMesh::SetFillAmount(float fill) { SetProperty(alpha_, std::clamp(fill, 0.0f, 1.0f)); }

void FilledImageMesh::SetProperty(float alpha, float fillAmount) {
  auto& v = vertexDatas();
  bool changed = false;
  if (alpha != alpha_) {
    SetAlphaOf(v, alpha);
    alpha_ = alpha;
    changed = true;
  }
  if (fillAmount != fill_ && v.size() >= 6) {
    engine::Rect uv = sprite_ ? sprite_->outerUV() : engine::Rect(0, 0, 1, 1);
    float f = fillAmount;
    // Position and u are cut at the same fraction, so the picture is cropped and not squeezed.
    // With x from 0 to 200, u from 0 to 0.5 and a fill of 0.25, the right edge lands at x = 50 and
    // u = 0.125.
    float xFill = (1 - f) * xMin_ + f * xMax_;
    float uFill = (1 - f) * uv.xMin() + f * uv.xMax();
    engine::Vector2 s = uvScale();
    const float px[6] = {xMin_, xMin_, xFill, xFill, xFill, xMin_};
    const float py[6] = {yMin_, yMax_, yMax_, yMax_, yMin_, yMin_};
    const float pu[6] = {uv.xMin(), uv.xMin(), uFill, uFill, uFill, uv.xMin()};
    const float pv[6] = {uv.yMin(), uv.yMax(), uv.yMax(), uv.yMax(), uv.yMin(), uv.yMin()};
    for (size_t i = 0; i < 6; ++i) {
      v[i].position.x = px[i];
      v[i].position.y = py[i];
      v[i].uv0 = {pu[i] * s.x, pv[i] * s.y};
    }
    fill_ = fillAmount;
    changed = true;
  }
  Refresh(changed);
}

// ---- StaticRotateImageMesh ----------------------------------------------------------------

StaticRotateImageMesh::SharedSpinner& StaticRotateImageMesh::Shared() {
  static SharedSpinner shared;
  return shared;
}

// The subscriber list holds raw pointers that Step calls, so an element has to leave it before it
// goes away. Leaving twice does nothing.
StaticRotateImageMesh::~StaticRotateImageMesh() { Subscribe(false); }
void StaticRotateImageMesh::OnDestroy() { Subscribe(false); }

std::vector<VertexData> StaticRotateImageMesh::CollectVertexDatas() {
  auto* img = image();
  if (!img) return {};
  // The identity matrix leaves out this element's own offset, so the shared shape turns about the
  // image's local origin.
  auto out = Collect(img->vertexData(), engine::Matrix4x4::identity(), uvScale());
  auto& shared = Shared();
  // The first spinner ever collected gives every spinner its shape; the turn
  // is made again when the frame loop that ran it has gone.
  if (shared.base.empty()) {
    for (auto& v : out) shared.base.push_back(v.position);
    shared.rotated = shared.base;
  }
  if (!shared.tween || !shared.tween->IsActive()) {
    shared.angle = 0;
    // The callbacks capture no instance, so the turn outlives the spinner that started it. Ending
    // at -360 looks the same as 0, and with linear easing the restart shows no jump.
    shared.tween = engine::Tweens::To([] { return Shared().angle; }, [](float a) { Step(a); }, -360.0f, 1.8);
    shared.tween->SetEase(engine::Ease::Linear);
    shared.tween->SetLoops(-1, engine::LoopType::Restart);
  }
  return out;
}

void StaticRotateImageMesh::Step(float angle) {
  auto& shared = Shared();
  shared.angle = angle;
  // Degrees to radians. At -90, the point (1, 0) moves to (0, -1), a clockwise turn with y
  // pointing up.
  float r = angle * 0.017453292f;
  float c = std::cos(r), s = std::sin(r);
  for (size_t i = 0; i < shared.base.size(); ++i) {
    auto b = shared.base[i];
    // Turned from base each time, never from the last result, so rounding errors do not build up.
    shared.rotated[i] = {b.x * c - b.y * s, b.x * s + b.y * c, b.z};
  }
  // Iterates over a copy because a listener may show or hide a spinner, which changes the list.
  auto subscribers = shared.subscribers;
  for (auto* m : subscribers) m->Refresh(true);
}

void StaticRotateImageMesh::UpdateVertexDatas() {
  auto& v = vertexDatas_;
  auto& rotated = Shared().rotated;
  for (size_t i = 0; i < v.size(); ++i) {
    // Visibility is expressed as alpha alone; a hidden spinner keeps its vertices and so its place
    // in the compound mesh.
    v[i].color.w = visible_ ? 1.0f : 0.0f;
    if (i < rotated.size()) v[i].position = rotated[i];
  }
}

void StaticRotateImageMesh::Subscribe(bool on) {
  auto& subs = Shared().subscribers;
  // Removing first keeps each element in the list at most once.
  subs.erase(std::remove(subs.begin(), subs.end(), this), subs.end());
  if (on) subs.push_back(this);
}

void StaticRotateImageMesh::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Called for its effect: collecting also sets up the shared shape and tween if they are needed.
  vertexDatas();
  Subscribe(visible);
  // Needed when hiding too: the element has just left the list, so no later step would write its
  // zero alpha.
  Refresh(true);
}

void StaticRotateImageMesh::PauseTween(bool willPause) {
  auto& t = Shared().tween;
  if (!t) return;
  if (willPause)
    t->Pause();
  else
    t->Play();
}

// ---- BMFontTextureAtlas ----------------------------------------------------------------------

std::shared_ptr<engine::Font> BMFontTextureAtlas::font() {
  // Until both inputs are set this returns null and tries again on the next call; afterwards the
  // same copy is returned.
  if (font_ || !fontTemplate || !sharedTextureHolder) return font_;
  auto uv = sharedTextureHolder->uv();  // top-left, top-right, bottom-left, bottom-right
  std::ostringstream log;
  log << "FontUV: ";
  for (size_t i = 0; i < uv.size(); ++i) log << (i ? "," : "") << "(" << uv[i].x << ", " << uv[i].y << ")";
  engine::Log(log.str());
  auto copy = std::make_shared<engine::Font>(*fontTemplate);
  // A separate material, so that the atlas texture is not set on the template's.
  if (fontTemplate->material) copy->material = std::make_shared<engine::Material>(*fontTemplate->material);
  if (copy->material) copy->material->SetMainTexture(sharedTextureHolder->texture());
  float w = uv[1].x - uv[0].x;
  float h = uv[0].y - uv[2].y;
  engine::Vector2 origin = uv[2];
  for (auto& g : copy->glyphs) {
    // Glyph uvs are fractions of the sprite's area: with origin 0.5 and width 0.25, a glyph u of
    // 0.4 becomes 0.6. Both corners are computed before any field is overwritten.
    engine::Vector2 bl{origin.x + w * g.uvBottomLeft.x, origin.y + h * g.uvBottomLeft.y};
    engine::Vector2 tr{origin.x + w * g.uvBottomRight.x, origin.y + h * g.uvTopLeft.y};
    g.uvBottomLeft = bl;
    g.uvTopRight = tr;
    g.uvTopLeft = {bl.x, tr.y};
    g.uvBottomRight = {tr.x, bl.y};
  }
  copy->RebuildIndex();
  font_ = copy;
  return font_;
}

}  // namespace ui
