/*
 * Stores a mesh as raw vertex bytes plus 16-bit indices and checks each upload before it touches
 * the storage. SetVertexBufferParams comes first: it fixes the layout, stride and vertex count
 * that later vertex uploads and reads are measured against. Index storage is sized separately, and
 * the sub-mesh selects a range of it. Limits of the 16-bit format throw MeshLimitError, as do
 * negative buffer sizes; other misuse throws TracedException.
 */
#include "platform/engine/graphics/Mesh.h"

#include <cstring>

namespace engine {

namespace {
// The order must follow the members of AreaVertex, because offsets are summed in this order. The
// components add up to 18 floats, the structure's 72 bytes.
const VertexAttributeDescriptor kAreaLayout[] = {
    {VertexAttribute::Position, 3},  {VertexAttribute::Normal, 3},    {VertexAttribute::Color, 4},
    {VertexAttribute::TexCoord0, 2}, {VertexAttribute::TexCoord1, 2}, {VertexAttribute::TexCoord2, 2},
    {VertexAttribute::TexCoord3, 2},
};
const VertexAttributeDescriptor kVertexDataLayout[] = {
    {VertexAttribute::Position, 3},
    {VertexAttribute::Color, 4},
    {VertexAttribute::TexCoord0, 2},
};

const char* AttributeName(VertexAttribute a) {
  switch (a) {
    case VertexAttribute::Position: return "position";
    case VertexAttribute::Normal: return "normal";
    case VertexAttribute::Color: return "colour";
    case VertexAttribute::TexCoord0: return "uv0";
    case VertexAttribute::TexCoord1: return "uv1";
    case VertexAttribute::TexCoord2: return "uv2";
    case VertexAttribute::TexCoord3: return "uv3";
  }
  return "?";
}

// The default case covers the four texture coordinates.
bool DimensionAllowed(VertexAttribute a, int d) {
  switch (a) {
    case VertexAttribute::Position:
    case VertexAttribute::Normal: return d == 2 || d == 3;
    case VertexAttribute::Color: return d == 4;
    default: return d == 2;
  }
}
}  // namespace

std::span<const VertexAttributeDescriptor> AreaVertex::Layout() { return kAreaLayout; }
std::span<const VertexAttributeDescriptor> VertexData::Layout() { return kVertexDataLayout; }

void Mesh::SetVertexBufferParams(int vertexCount, std::span<const VertexAttributeDescriptor> layout) {
  if (vertexCount < 0) throw MeshLimitError("mesh \"" + name + "\": negative vertex count");
  if (vertexCount > kMaxVertices)
    throw MeshLimitError("mesh \"" + name + "\": " + std::to_string(vertexCount) +
                         " vertices exceed the 65536 that 16-bit indices can address");
  // One slot per VertexAttribute value, -1 meaning not seen yet. Everything is worked out in
  // locals and stored only after the last check, so a rejected layout leaves the mesh as it was.
  int offsets[7] = {-1, -1, -1, -1, -1, -1, -1};
  int stride = 0;
  for (const auto& a : layout) {
    int slot = static_cast<int>(a.attribute);
    if (offsets[slot] >= 0)
      throw TracedException(std::string("mesh layout names ") + AttributeName(a.attribute) + " twice");
    if (!DimensionAllowed(a.attribute, a.dimension))
      throw TracedException(std::string("mesh layout: ") + AttributeName(a.attribute) + " cannot have " +
                            std::to_string(a.dimension) + " components");
    // Attributes are packed without gaps at 4 bytes per component. For VertexData, position lands
    // at 0, colour at 12 and uv0 at 28, and the stride ends at 36.
    offsets[slot] = stride;
    stride += 4 * a.dimension;
  }
  // Slot 0 is Position, the first enumerator.
  if (offsets[0] < 0) throw TracedException("mesh layout needs a position");
  layout_.assign(layout.begin(), layout.end());
  std::memcpy(offsets_, offsets, sizeof offsets);
  stride_ = stride;
  vertexCount_ = vertexCount;
  // Earlier vertices are dropped even when the count and layout are unchanged. Indices and the
  // sub-mesh are not touched.
  vertices_.assign(static_cast<size_t>(stride) * vertexCount, std::byte{0});
}

void Mesh::SetVertexBytes(std::span<const std::byte> data, size_t vertexSize, int dataStart, int meshStart,
                          int count, MeshUpdateFlags) {
  // Only the size is compared, so a different vertex type of equal size would pass. The raw copy
  // below depends on source and mesh having the same stride.
  if (static_cast<int>(vertexSize) != stride_)
    throw TracedException("mesh \"" + name + "\": vertices of " + std::to_string(vertexSize) +
                          " bytes given for a layout of " + std::to_string(stride_));
  // Whole vertices in the source; a trailing partial one is not counted. With 360 bytes of 36-byte
  // vertices, 10 are available, so a data start of 8 allows a count of at most 2.
  size_t available = data.size() / vertexSize;
  if (dataStart < 0 || meshStart < 0 || count < 0 || static_cast<size_t>(dataStart) + count > available ||
      meshStart + count > vertexCount_)
    throw TracedException("mesh \"" + name + "\": vertex upload out of range (data start " +
                          std::to_string(dataStart) + ", mesh start " + std::to_string(meshStart) + ", count " +
                          std::to_string(count) + ", " + std::to_string(vertexCount_) + " vertices)");
  if (count == 0) return;
  std::memcpy(vertices_.data() + static_cast<size_t>(meshStart) * stride_, data.data() + dataStart * vertexSize,
              count * vertexSize);
}

void Mesh::CopyVertexOut(int index, size_t vertexSize, void* out) const {
  if (static_cast<int>(vertexSize) != stride_ || index < 0 || index >= vertexCount_)
    throw TracedException("mesh \"" + name + "\": no vertex " + std::to_string(index) + " of that type");
  std::memcpy(out, vertices_.data() + static_cast<size_t>(index) * stride_, vertexSize);
}

// Resizes and zeroes the indices but leaves the sub-mesh range alone, so SetSubMesh has to follow
// to cover the new indices.
void Mesh::SetIndexBufferParams(int indexCount) {
  if (indexCount < 0) throw MeshLimitError("mesh \"" + name + "\": negative index count");
  indices_.assign(static_cast<size_t>(indexCount), 0);
}

void Mesh::SetIndexBufferData(std::span<const uint16_t> data, int dataStart, int meshStart, int count,
                              MeshUpdateFlags) {
  if (dataStart < 0 || meshStart < 0 || count < 0 || static_cast<size_t>(dataStart) + count > data.size() ||
      static_cast<size_t>(meshStart) + count > indices_.size())
    throw TracedException("mesh \"" + name + "\": index upload out of range");
  std::copy_n(data.begin() + dataStart, count, indices_.begin() + meshStart);
}

void Mesh::SetIndices(std::span<const int> indices) {
  // Narrowed into a separate vector, so an index that does not fit throws with the old indices
  // still in place.
  std::vector<uint16_t> narrow(indices.size());
  for (size_t i = 0; i < indices.size(); ++i) {
    int index = indices[i];
    if (index < 0 || index > 65535)
      throw MeshLimitError("mesh \"" + name + "\": index " + std::to_string(index) + " at position " +
                           std::to_string(i) + " does not fit 16 bits");
    narrow[i] = static_cast<uint16_t>(index);
  }
  indices_ = std::move(narrow);
  // Unlike SetIndexBufferParams, this makes the sub-mesh span all the new indices, dropping any
  // narrower range set before.
  subMeshStart_ = 0;
  subMeshCount_ = static_cast<int>(indices_.size());
}

void Mesh::SetSubMesh(int indexStart, int indexCount, MeshUpdateFlags) {
  // The start is widened before adding, so the sum cannot overflow int. A range that ends exactly
  // at the last index is accepted, as is an empty one.
  if (indexStart < 0 || indexCount < 0 || static_cast<size_t>(indexStart) + indexCount > indices_.size())
    throw TracedException("mesh \"" + name + "\": sub-mesh outside the " + std::to_string(indices_.size()) +
                          " indices");
  subMeshStart_ = indexStart;
  subMeshCount_ = indexCount;
}

// The layout, stride and offsets survive, but with a vertex count of 0 any non-empty vertex upload
// is refused until SetVertexBufferParams is called again.
void Mesh::Clear() {
  vertices_.clear();
  indices_.clear();
  vertexCount_ = 0;
  subMeshStart_ = subMeshCount_ = 0;
}

int Mesh::AttributeOffset(VertexAttribute attribute) const { return offsets_[static_cast<int>(attribute)]; }

// Returns 0 for an attribute the layout lacks, where AttributeOffset returns -1.
int Mesh::AttributeDimension(VertexAttribute attribute) const {
  for (const auto& a : layout_)
    if (a.attribute == attribute) return a.dimension;
  return 0;
}

}  // namespace engine
