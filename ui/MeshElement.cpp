/*
 * Collects each element's vertices once, then passes changes on to a fixed slice of one shared
 * mesh. Build ties the two sides together: it gives every element a start offset and a listener,
 * creates the mesh for the total, and refreshes the elements. After that, Refresh on an element
 * rewrites its vertices and its listener copies them into the slice. Vertex counts must therefore
 * stay as they were at Build.
 */
#include "ui/MeshElement.h"

#include <numeric>
#include <stdexcept>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace ui {

// ---- MeshElement ----------------------------------------------------------------

std::vector<VertexData>& MeshElement::vertexDatas() {
  if (!collected_) {
    vertexDatas_ = CollectVertexDatas();
    collected_ = true;
    dirty_ = true;
  }
  return vertexDatas_;
}

void MeshElement::Refresh(bool force) {
  if (!force && !dirty_) return;
  UpdateVertexDatas();
  // Cleared before the listeners run, so a SetDirty made by one of them is kept.
  dirty_ = false;
  // A copy, since a listener may add another while the loop runs.
  auto listeners = listeners_;
  for (auto& l : listeners) l(*this);
}

void MeshElement::SetUvScale(engine::Vector2 scale) {
  for (auto& v : vertexDatas_) {
    // Undoes the old scale first: a uv of 0.25 kept at scale 0.5 becomes 0.25 / 0.5 * 2 = 1 at
    // scale 2. Scales must not be zero, because the next call divides by them.
    v.uv0.x = v.uv0.x / uvScale_.x * scale.x;
    v.uv0.y = v.uv0.y / uvScale_.y * scale.y;
  }
  uvScale_ = scale;
}

engine::Matrix4x4 MeshElement::LocalMatrix() const { return engine::RectTransformOf(sceneObject()).localMatrix(); }

std::vector<VertexData> MeshElement::Collect(const std::vector<engine::InterfaceVertex>& source,
                                             const engine::Matrix4x4& m, engine::Vector2 uvScale) {
  std::vector<VertexData> out;
  out.reserve(source.size());
  for (auto& v : source) {
    VertexData d;
    d.position = m.MultiplyPoint3x4(v.position);
    d.color = {v.color.r / 255.0f, v.color.g / 255.0f, v.color.b / 255.0f, v.color.a / 255.0f};
    d.uv0 = {v.uv0.x * uvScale.x, v.uv0.y * uvScale.y};
    out.push_back(d);
  }
  return out;
}

// ---- MeshUpdater ------------------------------------------------------------------

IVertexDataExposed* MeshUpdater::Sibling() const {
  for (auto& c : sceneObject().components())
    if (auto* exposed = dynamic_cast<IVertexDataExposed*>(c.get())) return exposed;
  return nullptr;
}

std::vector<VertexData> MeshUpdater::CollectVertexDatas() {
  auto* sibling = Sibling();
  if (!sibling) return {};
  return Collect(sibling->vertexData(), LocalMatrix(), {1, 1});
}

void MeshUpdater::UpdateVertexDatas() {
  auto* sibling = Sibling();
  if (!sibling) return;
  // Without this, vertexData() would return the vertices built earlier and a changed text would
  // not show.
  sibling->ClearVertexData();
  auto fresh = Collect(sibling->vertexData(), LocalMatrix(), {1, 1});
  // The compound's slice has a fixed size: a different count would spill
  // into the next element's vertices.
  if (fresh.size() != vertexDatas_.size()) throw std::runtime_error("");
  vertexDatas_ = std::move(fresh);
}

// ---- CompoundMesh -------------------------------------------------------------------

void CompoundMesh::InitMesh(int vertexCount) {
  if (vertexCount < 0 || vertexCount > kMaxVertices)
    throw engine::MeshLimitError("A compound mesh holds at most 65535 vertices, not " + std::to_string(vertexCount));
  auto mesh = std::make_unique<engine::Mesh>();
  mesh->SetVertexBufferParams(vertexCount, VertexData::Layout());
  std::vector<VertexData> placeholders(static_cast<size_t>(vertexCount));
  // The placeholders lie on one diagonal line, so their triangles have no area until the elements
  // write.
  for (int i = 0; i < vertexCount; ++i)
    placeholders[static_cast<size_t>(i)].position = {static_cast<float>(i), static_cast<float>(i), 0};
  mesh->SetVertexBufferData(std::span<const VertexData>(placeholders), kUpdateFlags);
  std::vector<uint16_t> indices(static_cast<size_t>(vertexCount));
  std::iota(indices.begin(), indices.end(), uint16_t{0});
  mesh->SetIndexBufferParams(vertexCount);
  mesh->SetIndexBufferData(indices, 0, 0, vertexCount, kUpdateFlags);
  mesh->SetSubMesh(0, vertexCount, kUpdateFlags);
  // Replaced last, so an exception further up leaves the old mesh in use.
  mesh_ = std::move(mesh);
  SetVerticesDirty();
}

void CompoundMesh::UpdateVertices(int vertexStart, const std::vector<VertexData>& vertices) {
  if (!mesh_) return;
  mesh_->SetVertexBufferData(std::span<const VertexData>(vertices), 0, vertexStart, static_cast<int>(vertices.size()),
                             kUpdateFlags);
  SetVerticesDirty();
}

void CompoundMesh::Build(const std::vector<MeshElement*>& elements) {
  int total = 0;
  for (auto* e : elements) {
    // Elements with 6, 12 and 6 vertices start at 0, 6 and 18, for a total of 24.
    int start = total;
    // The listener lives in the element, which may outlast this mesh, so it checks the reference
    // on each call.
    engine::ObjectRef<CompoundMesh> self(this);
    e->AddVertexDatasChangedListener([self, start](MeshElement& changed) {
      if (auto* compound = self.Get()) compound->UpdateVertices(start, changed.vertexDatas());
    });
    total += static_cast<int>(e->vertexDatas().size());
  }
  InitMesh(total);
  // Has to follow InitMesh, as UpdateVertices does nothing without a mesh. The first collection
  // marked the elements dirty, so no force is needed.
  for (auto* e : elements) e->Refresh(false);
}

}  // namespace ui
