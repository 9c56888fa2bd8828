/*
 * Turns a graphic's rect and colour into a triangle list and caches it until something it depends
 * on changes. Rebuild compares the current rect and colour with those of the last build, and calls
 * the virtual BuildGeometry only on a difference or a dirty flag. Subclasses replace BuildGeometry
 * to draw other shapes; the base fills the rect with one quad.
 */
#include "platform/engine/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void MeshBuilder::AddQuad(const InterfaceVertex& bl, const InterfaceVertex& tl, const InterfaceVertex& tr, const InterfaceVertex& br) {
  // The two triangles share the diagonal from bottom-left to top-right, whose corners are
  // therefore stored twice.
  vertices_.insert(vertices_.end(), {bl, tl, tr, tr, br, bl});
}

void MeshBuilder::AddTriangle(const InterfaceVertex& a, const InterfaceVertex& b, const InterfaceVertex& c) {
  vertices_.insert(vertices_.end(), {a, b, c});
}

void MeshBuilder::AddRect(Rect p, Rect uv, Color32 color) {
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

// Works on a copy, so setting the texture never alters the shared material.
Material Graphic::materialForRendering() const {
  Material m = material ? *material : Material(DefaultUIShader());
  if (auto tex = mainTexture()) m.SetMainTexture(std::move(tex));
  return m;
}

void Graphic::Rebuild() {
  Rect r = rectTransform().rect();
  // Comparing the rect and colour here lets code write them directly without marking the graphic
  // dirty. Other inputs to the geometry need SetVerticesDirty.
  if (!verticesDirty_ && r == builtRect_ && color == builtColor_) return;
  MeshBuilder vh;
  BuildGeometry(vh);
  built_ = std::move(vh.vertices());
  builtRect_ = r;
  builtColor_ = color;
  verticesDirty_ = false;
  materialDirty_ = false;
}

void Graphic::BuildGeometry(MeshBuilder& vh) { vh.AddRect(rectTransform().rect(), {0, 0, 1, 1}, color); }

float Graphic::preferredWidth() const { return rectTransform().rect().width; }
float Graphic::preferredHeight() const { return rectTransform().rect().height; }

}  // namespace engine
