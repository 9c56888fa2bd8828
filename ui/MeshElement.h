#pragma once
// One-mesh widgets: each decoration of a widget is an ordinary image or text
// with a mesh element beside it; the element takes the decoration's vertices
// once, in the compound mesh's space, and rewrites only its own slice of the
// compound's vertex buffer when its look changes. The compound mesh is one
// graphic drawn in one batch.

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace ui {

using engine::VertexData;

// A graphic whose vertices, as the interface would draw them, can be read.
class IVertexDataExposed {
 public:
  virtual ~IVertexDataExposed() = default;
  // Built on first read and kept until ClearVertexData.
  virtual const std::vector<engine::InterfaceVertex>& vertexData() = 0;
  virtual void ClearVertexData() = 0;
};

// `Graphic` (an image or a text) whose built vertices are kept for reading.
template <class Graphic>
class WithExposedVertex : public Graphic, public IVertexDataExposed {
 public:
  const std::vector<engine::InterfaceVertex>& vertexData() override {
    if (!built_) {
      builder_.Clear();
      this->BuildGeometry(builder_);
      built_ = true;
    }
    return builder_.vertices();
  }
  void ClearVertexData() override { built_ = false; }

 private:
  engine::MeshBuilder builder_;
  bool built_ = false;
};

class ImageWithExposedVertex : public WithExposedVertex<engine::Image> {};
class TextWithExposedVertex : public WithExposedVertex<engine::Text> {};

// Base of every mesh element.
class MeshElement : public engine::Component {
 public:
  using Listener = std::function<void(MeshElement&)>;

  // Collected on first read (which marks the element dirty) and kept.
  virtual std::vector<VertexData>& vertexDatas();
  void SetDirty() { dirty_ = true; }
  bool dirty() const { return dirty_; }
  // Rewrites the element's vertices and tells the listeners, when forced or dirty.
  void Refresh(bool force);
  virtual engine::Vector2 uvScale() const { return uvScale_; }
  // Rescales the kept uvs from the old scale to the new one; no refresh.
  virtual void SetUvScale(engine::Vector2 scale);

  void AddVertexDatasChangedListener(Listener listener) { listeners_.push_back(std::move(listener)); }

  // The shared first steps of collecting: the sibling's triangle vertices
  // through `m`, colours as floats, uvs times `uvScale`.
  static std::vector<VertexData> Collect(const std::vector<engine::InterfaceVertex>& source,
                                         const engine::Matrix4x4& m, engine::Vector2 uvScale);

 protected:
  virtual std::vector<VertexData> CollectVertexDatas() { return {}; }
  virtual void UpdateVertexDatas() {}
  // The element's local position, rotation and scale.
  engine::Matrix4x4 LocalMatrix() const;
  std::vector<VertexData> vertexDatas_;
  bool collected_ = false;

 private:
  bool dirty_ = false;
  engine::Vector2 uvScale_{1, 1};
  std::vector<Listener> listeners_;
};

// An element for any exposed sibling (typically a text whose content
// changes) whose vertex count stays the same.
class MeshUpdater : public MeshElement {
 protected:
  std::vector<VertexData> CollectVertexDatas() override;
  // Throws when the sibling's vertex count changed; writes nothing then.
  void UpdateVertexDatas() override;

 private:
  IVertexDataExposed* Sibling() const;
};

// The one graphic of a widget: one dynamic mesh with every element's vertices.
class CompoundMesh : public engine::Graphic {
 public:
  static constexpr int kMaxVertices = 65535;
  static constexpr engine::MeshUpdateFlags kUpdateFlags =
      engine::MeshUpdateFlags::DontValidateIndices | engine::MeshUpdateFlags::DontResetBoneBounds |
      engine::MeshUpdateFlags::DontNotifyMeshUsers | engine::MeshUpdateFlags::DontRecalculateBounds;

  // A new mesh for `vertexCount` vertices (a triangle list, one 16-bit index
  // per vertex). More than 65,535 throws MeshLimitError and keeps the old mesh.
  void InitMesh(int vertexCount);
  // Writes `vertices` from `vertexStart` on; nothing before InitMesh.
  void UpdateVertices(int vertexStart, const std::vector<VertexData>& vertices);
  const engine::Mesh* mesh() const { return mesh_.get(); }
  const engine::Mesh* customMesh() const override { return mesh_.get(); }

  // What an owner does with its elements, in order: each writes its slice
  // (starting after the ones before it) whenever it refreshes; the mesh is
  // made for all of them; each writes once now.
  void Build(const std::vector<MeshElement*>& elements);

 private:
  std::unique_ptr<engine::Mesh> mesh_;
};

}  // namespace ui
