// Vertex layouts, slice uploads and the 16-bit index limit.

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/engine/graphics/Mesh.h"

namespace engine {
namespace {

// Exercises a mesh's buffers the way callers fill them: declare a vertex count and layout, upload
// vertices, then set indices and the range to draw. Offsets are compared with the C++ structs
// because uploads use those structs as they lie in memory. Requests that do not fit must throw,
// and for the 16-bit limits the earlier contents must survive the failure.
TEST(MeshTest, LayoutsMatchTheirVertexStructs) {
  Mesh area;
  area.SetVertexBufferParams(4, AreaVertex::Layout());
  EXPECT_EQ(area.vertexStride(), 72);
  EXPECT_EQ(area.AttributeOffset(VertexAttribute::Normal), static_cast<int>(offsetof(AreaVertex, stateFlags)));
  EXPECT_EQ(area.AttributeOffset(VertexAttribute::TexCoord1), static_cast<int>(offsetof(AreaVertex, stencilKey)));
  EXPECT_EQ(area.AttributeOffset(VertexAttribute::TexCoord3), 64);
  Mesh ui;
  ui.SetVertexBufferParams(4, VertexData::Layout());
  EXPECT_EQ(ui.vertexStride(), 36);
  EXPECT_EQ(ui.AttributeOffset(VertexAttribute::TexCoord0), 28);
  // The count of 4 matches, but the vertex type does not: 72 bytes each against the declared 36.
  EXPECT_THROW(ui.SetVertexBufferData(std::span<const AreaVertex>(std::vector<AreaVertex>(4))), TracedException);
}

TEST(MeshTest, SliceUploadChangesOnlyTheSlice) {
  Mesh mesh;
  mesh.SetVertexBufferParams(6, VertexData::Layout());
  std::vector<VertexData> all(6);
  for (int i = 0; i < 6; ++i) all[i].position = {static_cast<float>(i), static_cast<float>(i), 0};
  mesh.SetVertexBufferData(std::span<const VertexData>(all));
  std::vector<VertexData> slice(3);
  for (auto& v : slice) v.position = {-1, -1, 0};
  // Source start 1, mesh start 2, count 2: only vertices 2 and 3 change, so their neighbours 1 and
  // 4 are checked for their old values.
  mesh.SetVertexBufferData(std::span<const VertexData>(slice), 1, 2, 2);
  EXPECT_EQ(mesh.GetVertex<VertexData>(1).position.x, 1);
  EXPECT_EQ(mesh.GetVertex<VertexData>(2).position.x, -1);
  EXPECT_EQ(mesh.GetVertex<VertexData>(3).position.x, -1);
  EXPECT_EQ(mesh.GetVertex<VertexData>(4).position.x, 4);
  // Starting at 5, two vertices would end at 7, past the 6 declared.
  EXPECT_THROW(mesh.SetVertexBufferData(std::span<const VertexData>(slice), 0, 5, 2), TracedException);
}

TEST(MeshTest, SixteenBitLimitIsAClearErrorNotAWrap) {
  Mesh mesh;
  mesh.name = "numbers";
  // 65536 vertices are numbered 0 to 65535, exactly the range of uint16_t; one more vertex could
  // not be indexed.
  EXPECT_NO_THROW(mesh.SetVertexBufferParams(65536, VertexData::Layout()));
  EXPECT_THROW(mesh.SetVertexBufferParams(65537, VertexData::Layout()), MeshLimitError);
  EXPECT_EQ(mesh.vertexCount(), 65536);  // the failed request changed nothing

  EXPECT_NO_THROW(mesh.SetIndices(std::vector<int>{0, 1, 65535}));
  EXPECT_EQ(mesh.indices()[2], 65535);
  try {
    mesh.SetIndices(std::vector<int>{0, 1, 65536});
    FAIL();
  } catch (const MeshLimitError& e) {
    EXPECT_NE(std::string(e.what()).find("index 65536"), std::string::npos) << e.what();
  }
  EXPECT_EQ(mesh.indices()[2], 65535);  // kept, not wrapped to 0
  // Narrowed to 16 bits, -1 would become 65535, which is a real vertex in this mesh.
  EXPECT_THROW(mesh.SetIndices(std::vector<int>{-1}), MeshLimitError);
}

TEST(MeshTest, IndexBufferAndSubMesh) {
  Mesh mesh;
  mesh.SetVertexBufferParams(4, VertexData::Layout());
  mesh.SetIndexBufferParams(6);
  const uint16_t quad[] = {0, 1, 2, 2, 3, 0};
  mesh.SetIndexBufferData(quad, 0, 0, 6);
  mesh.SetSubMesh(0, 6, MeshUpdateFlags::DontValidateIndices | MeshUpdateFlags::DontRecalculateBounds);
  EXPECT_EQ(mesh.subMeshIndexCount(), 6);
  EXPECT_EQ(mesh.indices()[4], 3);
  // The range is start and count, so this one would end at 9 in a buffer of 6 indices.
  EXPECT_THROW(mesh.SetSubMesh(3, 6), TracedException);
}

}  // namespace
}  // namespace engine
