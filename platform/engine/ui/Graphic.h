#pragma once
// Base of everything an interface draws: images, raw images, texts, particle
// quads and the app's own mesh graphics.
//
// A graphic builds its geometry in its rect transform's own space
// (BuildGeometry) when it is dirty: after SetVerticesDirty, or when its
// rectangle or colour changed since the last build. The canvas rebuilds
// dirty graphics once a frame before drawing, and the result can be read
// back (vertices()). A graphic with a mesh of its own (customMesh) skips the
// generation and is drawn with that mesh as it is.
//
// Quads are six vertices: bottom-left, top-left, top-right, top-right,
// bottom-right, bottom-left.

#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Material;
class Mesh;
class RectTransform;
class Texture;
class Canvas;

struct InterfaceVertex {
  Vector3 position;
  Color32 color;
  Vector2 uv0;
};

// Collects the geometry of one graphic.
class MeshBuilder {
 public:
  void Clear() { vertices_.clear(); }
  // Corners in the order bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const InterfaceVertex& bl, const InterfaceVertex& tl, const InterfaceVertex& tr, const InterfaceVertex& br);
  void AddTriangle(const InterfaceVertex& a, const InterfaceVertex& b, const InterfaceVertex& c);
  // An axis-aligned quad with uvs spanning `uv`.
  void AddRect(Rect position, Rect uv, Color32 color);
  std::vector<InterfaceVertex>& vertices() { return vertices_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

 private:
  std::vector<InterfaceVertex> vertices_;
};

// The per-object drawing state a graphic's canvas keeps: an alpha of its own,
// apart from the graphic's colour.
class CanvasRenderer {
 public:
  void SetAlpha(float alpha) { alpha_ = alpha; }
  float GetAlpha() const { return alpha_; }

 private:
  float alpha_ = 1;
};

class Graphic : public Component {
 public:
  Graphic();
  ~Graphic() override;

  Color color = Color::white();
  // Whether pointer raycasts can hit this graphic.
  bool raycastTarget = true;
  // Null: the default interface material.
  std::shared_ptr<Material> material;

  RectTransform& rectTransform() const;
  CanvasRenderer& canvasRenderer() { return canvasRenderer_; }
  const CanvasRenderer& canvasRenderer() const { return canvasRenderer_; }
  Canvas* canvas() const;

  // The texture the canvas sets as the material's main texture; null keeps
  // the material's own.
  virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
  // A mesh the graphic made itself, in its own space; null to generate one.
  virtual const Mesh* customMesh() const { return nullptr; }
  // The material a draw uses: `material` or the default, with the main texture set.
  virtual Material materialForRendering() const;

  void SetVerticesDirty() { verticesDirty_ = true; }
  void SetMaterialDirty() { materialDirty_ = true; }
  void SetAllDirty() { verticesDirty_ = materialDirty_ = true; }
  // Builds the geometry now if it is dirty.
  void Rebuild();
  // The geometry of the last build.
  const std::vector<InterfaceVertex>& vertices() const { return built_; }

  // Preferred sizes for layout groups; the current size by default.
  virtual float preferredWidth() const;
  virtual float preferredHeight() const;

  // Sets the colour's alpha.
  void SetAlpha(float alpha) { color.a = alpha; }

 protected:
  virtual void BuildGeometry(MeshBuilder& vh);
  void Awake() override;
  void OnEnable() override { SetAllDirty(); }

 private:
  CanvasRenderer canvasRenderer_;
  std::vector<InterfaceVertex> built_;
  bool verticesDirty_ = true;
  bool materialDirty_ = true;
  Rect builtRect_;
  Color builtColor_;
};

}  // namespace engine
