#include "platform/engine/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void VertexHelper::AddQuad(const UIVertex& bl, const UIVertex& tl, const UIVertex& tr, const UIVertex& br) {
  vertices_.insert(vertices_.end(), {bl, tl, tr, tr, br, bl});
}

void VertexHelper::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

void VertexHelper::AddRect(Rect p, Rect uv, Color32 color) {
  AddQuad({Vector3{p.xMin(), p.yMin(), 0}, color, Vector2{uv.xMin(), uv.yMin()}},
          {Vector3{p.xMin(), p.yMax(), 0}, color, Vector2{uv.xMin(), uv.yMax()}},
          {Vector3{p.xMax(), p.yMax(), 0}, color, Vector2{uv.xMax(), uv.yMax()}},
          {Vector3{p.xMax(), p.yMin(), 0}, color, Vector2{uv.xMax(), uv.yMin()}});
}

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

void Graphic::Awake() { RectTransformOf(sceneObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransformOf(sceneObject()); }

Canvas* Graphic::canvas() const { return sceneObject().GetComponentInParent<Canvas>(); }

Material Graphic::materialForRendering() const {
  Material m = material ? *material : Material(DefaultUIShader());
  if (auto tex = mainTexture()) m.SetMainTexture(std::move(tex));
  return m;
}

void Graphic::Rebuild() {
  Rect r = rectTransform().rect();
  if (!verticesDirty_ && r == builtRect_ && color == builtColor_) return;
  VertexHelper vh;
  OnPopulateMesh(vh);
  built_ = std::move(vh.vertices());
  builtRect_ = r;
  builtColor_ = color;
  verticesDirty_ = false;
  materialDirty_ = false;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) { vh.AddRect(rectTransform().rect(), {0, 0, 1, 1}, color); }

float Graphic::preferredWidth() const { return rectTransform().rect().width; }
float Graphic::preferredHeight() const { return rectTransform().rect().height; }

}  // namespace engine
