#pragma once
// A dynamic mesh: one interleaved stream of 32-bit float vertices with an
// explicit layout, 16-bit indices and one triangle sub-mesh. The app builds
// its area, number and compound meshes with it and uploads vertices whole or
// in slices.
//
// Limits: 16-bit indices address 65,536 vertices. A request beyond that (a
// larger vertex count, an index above 65,535) throws MeshLimitError instead of
// wrapping. Bounds are never computed and drawing never culls by them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace engine {

class MeshLimitError : public TracedException {
 public:
  using TracedException::TracedException;
};

enum class VertexAttribute { Position, Normal, Color, TexCoord0, TexCoord1, TexCoord2, TexCoord3 };

// One float32 attribute of `dimension` components. Positions and normals take
// 2 or 3, colours 4, texture coordinates 2.
struct VertexAttributeDescriptor {
  VertexAttribute attribute = VertexAttribute::Position;
  int dimension = 3;
};

// The area renderer's vertex (72 bytes).
struct AreaVertex {
  Vector3 position;    // @0
  Vector3 stateFlags;  // @12, the "normal": (filled, animating, highlighted)
  Vector4 color;       // @24, the plan colour
  Vector2 uv0;         // @40, position / renderer size
  Vector2 stencilKey;  // @48, uv1: the region's green and blue
  Vector2 fillCenter;  // @56, uv2: reveal centre in renderer units
  Vector2 reveal;      // @64, uv3: (radius², alpha)

  static std::span<const VertexAttributeDescriptor> Layout();
};
static_assert(sizeof(AreaVertex) == 72);

// The interface vertex of number and compound meshes (36 bytes).
struct VertexData {
  Vector3 position;  // @0
  Vector4 color;     // @12
  Vector2 uv0;       // @28

  static std::span<const VertexAttributeDescriptor> Layout();
};
static_assert(sizeof(VertexData) == 36);

enum class MeshUpdateFlags : unsigned {
  Default = 0,
  DontValidateIndices = 1,
  DontResetBoneBounds = 2,
  DontNotifyMeshUsers = 4,
  DontRecalculateBounds = 8,
};
constexpr MeshUpdateFlags operator|(MeshUpdateFlags a, MeshUpdateFlags b) {
  return static_cast<MeshUpdateFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

class Mesh {
 public:
  static constexpr int kMaxVertices = 65536;

  std::string name;

  // Sets the vertex count and layout; the contents become zero.
  void SetVertexBufferParams(int vertexCount, std::span<const VertexAttributeDescriptor> layout);

  // Copies `count` vertices from data[dataStart…] to the mesh's vertices
  // [meshStart…]. The vertex type must match the layout's size. The flags are
  // accepted for the callers' sake; this mesh has nothing to validate,
  // notify or recalculate.
  template <class Vertex>
  void SetVertexBufferData(std::span<const Vertex> data, int dataStart, int meshStart, int count,
                           MeshUpdateFlags flags = MeshUpdateFlags::Default) {
    SetVertexBytes(std::as_bytes(data), sizeof(Vertex), dataStart, meshStart, count, flags);
  }
  template <class Vertex>
  void SetVertexBufferData(std::span<const Vertex> data, MeshUpdateFlags flags = MeshUpdateFlags::Default) {
    SetVertexBufferData(data, 0, 0, static_cast<int>(data.size()), flags);
  }

  void SetIndexBufferParams(int indexCount);
  void SetIndexBufferData(std::span<const uint16_t> data, int dataStart, int meshStart, int count,
                          MeshUpdateFlags flags = MeshUpdateFlags::Default);
  // Replaces the indices; throws MeshLimitError for an index outside 0…65,535.
  void SetIndices(std::span<const int> indices);
  // The one sub-mesh: a triangle list over indices [indexStart, indexStart + indexCount).
  void SetSubMesh(int indexStart, int indexCount, MeshUpdateFlags flags = MeshUpdateFlags::Default);
  // Empties the mesh.
  void Clear();

  int vertexCount() const { return vertexCount_; }
  int vertexStride() const { return stride_; }
  std::span<const VertexAttributeDescriptor> layout() const { return layout_; }
  // Byte offset of an attribute in a vertex, or -1 when the layout lacks it.
  int AttributeOffset(VertexAttribute attribute) const;
  int AttributeDimension(VertexAttribute attribute) const;
  std::span<const std::byte> vertexBytes() const { return vertices_; }
  std::span<const uint16_t> indices() const { return indices_; }
  int subMeshIndexStart() const { return subMeshStart_; }
  int subMeshIndexCount() const { return subMeshCount_; }

  // Reads a vertex of the matching type back (tests, layout code).
  template <class Vertex>
  Vertex GetVertex(int index) const {
    Vertex v;
    CopyVertexOut(index, sizeof(Vertex), &v);
    return v;
  }

 private:
  void SetVertexBytes(std::span<const std::byte> data, size_t vertexSize, int dataStart, int meshStart, int count,
                      MeshUpdateFlags flags);
  void CopyVertexOut(int index, size_t vertexSize, void* out) const;

  std::vector<VertexAttributeDescriptor> layout_;
  int offsets_[7] = {-1, -1, -1, -1, -1, -1, -1};
  int stride_ = 0;
  int vertexCount_ = 0;
  std::vector<std::byte> vertices_;
  std::vector<uint16_t> indices_;
  int subMeshStart_ = 0;
  int subMeshCount_ = 0;
};

}  // namespace engine
