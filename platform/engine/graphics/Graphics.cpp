/*
 * Draw calls become DrawCommands for the Rasterizer. A call picks its target, has the material's
 * shader create a program, turns its geometry into target-pixel vertices and submits the result,
 * which may stay queued until a flush. The render target, the projection and a stack for each live
 * in one shared State. DrawTexture and DrawQuads use the active target and projection, whereas
 * Blit and DrawMesh take an explicit target and ignore the projection. ReadPixels flushes before
 * it reads, and SavePng and CopyToTexture2D build on it.
 */
#include "platform/engine/graphics/Graphics.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/graphics/Rasterizer.h"

namespace engine {

namespace {

struct Projection {
  bool set = false;
  float left = 0, right = 1, bottom = 0, top = 1;
};

struct State {
  std::shared_ptr<RenderTexture> screen;
  std::shared_ptr<RenderTexture> active;
  std::vector<std::shared_ptr<RenderTexture>> targetStack;
  Projection projection;
  std::vector<Projection> projectionStack;
};

State& GetState() {
  static State state;
  return state;
}

// Maps projection coordinates to target pixels.
struct PixelMapping {
  float sx = 1, sy = 1, ox = 0, oy = 0;
  float X(float x) const { return x * sx + ox; }
  float Y(float y) const { return y * sy + oy; }
};

// Left and bottom map to pixel 0, right and top to the target's width and height.
// LoadPixelMatrix(0, 200, 100, 0) on a 400×200 target gives sx = 2, sy = −2 and oy = 200, so y =
// 25 lands on 150 and y = 100 on 0.
PixelMapping MappingFor(const RenderTexture& target) {
  const Projection& p = GetState().projection;
  PixelMapping m;
  // Without a projection, or with one of no extent that would divide by zero, coordinates are
  // taken as target pixels.
  if (!p.set || p.right == p.left || p.top == p.bottom) return m;
  m.sx = target.width() / (p.right - p.left);
  m.sy = target.height() / (p.top - p.bottom);
  m.ox = -p.left * m.sx;
  m.oy = -p.bottom * m.sy;
  return m;
}

RasterVertex Corner(float x, float y, float u, float v, Color color) {
  RasterVertex r;
  r.x = x;
  r.y = y;
  r.attributes.v[Interpolants::kPosition] = x;
  r.attributes.v[Interpolants::kPosition + 1] = y;
  r.attributes.v[Interpolants::kColor] = color.r;
  r.attributes.v[Interpolants::kColor + 1] = color.g;
  r.attributes.v[Interpolants::kColor + 2] = color.b;
  r.attributes.v[Interpolants::kColor + 3] = color.a;
  r.attributes.v[Interpolants::kUV0] = u;
  r.attributes.v[Interpolants::kUV0 + 1] = v;
  return r;
}

RectInt WholeOf(const RenderTexture& target) { return {0, 0, target.width(), target.height()}; }

DrawCommand MakeCommand(const Material& material, RectInt clip) {
  DrawCommand c = Rasterizer::Get().NewCommand();
  // The program must take what it needs from the material here: Blit and DrawTexture pass a local
  // copy that is gone once they return, while the command may still be queued.
  c.program = material.shader().CreateProgram(material);
  c.blend = material.shader().blendMode();
  c.clip = clip;
  return c;
}

// Corners are expected in order around the quad; base 4 gives the triangles 4-5-6 and 6-7-4, which
// share a diagonal.
void AddQuadIndices(std::vector<uint32_t>& indices, uint32_t base) {
  for (uint32_t k : {0u, 1u, 2u, 2u, 3u, 0u}) indices.push_back(base + k);
}

// Shared by its callers and const: DrawTexture copies it before setting a texture, so one draw's
// texture does not carry over to the next.
const Material& DefaultMaterial() {
  static const Material material(DefaultUIShader());
  return material;
}

const Material& CopyMaterial() {
  static const Material material(*Shader::Find(shaders::kCopy));
  return material;
}

}  // namespace

void Graphics::SetScreenTarget(std::shared_ptr<RenderTexture> screen) { GetState().screen = std::move(screen); }
const std::shared_ptr<RenderTexture>& Graphics::screenTarget() { return GetState().screen; }
const std::shared_ptr<RenderTexture>& Graphics::activeRenderTarget() { return GetState().active; }

void Graphics::SetRenderTarget(std::shared_ptr<RenderTexture> target) { GetState().active = std::move(target); }

void Graphics::PushRenderTarget(std::shared_ptr<RenderTexture> target) {
  State& s = GetState();
  // A null active target is saved as it is, so popping it brings drawing back to the screen.
  s.targetStack.push_back(s.active);
  s.active = std::move(target);
}

void Graphics::PopRenderTarget() {
  State& s = GetState();
  if (s.targetStack.empty()) {
    LogError("PopRenderTarget without a matching PushRenderTarget");
    return;
  }
  s.active = std::move(s.targetStack.back());
  s.targetStack.pop_back();
}

void Graphics::LoadPixelMatrix(float left, float right, float bottom, float top) {
  GetState().projection = {true, left, right, bottom, top};
}
void Graphics::LoadPixelMatrix() { GetState().projection = {}; }
// Saves the projection but leaves it in force until another is loaded.
void Graphics::PushMatrix() { GetState().projectionStack.push_back(GetState().projection); }
void Graphics::PopMatrix() {
  State& s = GetState();
  if (s.projectionStack.empty()) {
    LogError("PopMatrix without a matching PushMatrix");
    return;
  }
  s.projection = s.projectionStack.back();
  s.projectionStack.pop_back();
}

RenderTexture& Graphics::ActiveTarget(const char* operation) {
  State& s = GetState();
  RenderTexture* target = s.active ? s.active.get() : s.screen.get();
  if (!target) throw TracedException(std::string("no render target and no screen to ") + operation);
  return *target;
}

void Graphics::Clear(Color color) { Clear(ActiveTarget("clear"), color); }

void Graphics::Clear(RenderTexture& target, Color color) {
  // Queued: each row band clears its own rows just before drawing over them.
  Rasterizer::Get().SubmitClear(target, Color32(color));
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, RenderTexture& dest, const Material* material) {
  if (source.get() == &dest) {
    LogError("cannot blit render texture \"" + dest.name + "\" into itself");
    return;
  }
  Material withSource(material ? *material : CopyMaterial());
  withSource.SetMainTexture(source);
  DrawCommand c = MakeCommand(withSource, WholeOf(dest));
  float w = static_cast<float>(dest.width()), h = static_cast<float>(dest.height());
  // Already in target pixels, with uv from 0 to 1 across, so the source is stretched over the
  // whole destination.
  c.vertices = {Corner(0, 0, 0, 0, Color::white()), Corner(0, h, 0, 1, Color::white()),
                Corner(w, h, 1, 1, Color::white()), Corner(w, 0, 1, 0, Color::white())};
  AddQuadIndices(c.indices, 0);
  Rasterizer::Get().Submit(dest, std::move(c));
}

void Graphics::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, const Material* material,
                           Color color) {
  RenderTexture& target = ActiveTarget("draw a texture");
  if (texture.get() == &target) {
    LogError("cannot draw render texture \"" + target.name + "\" into itself");
    return;
  }
  Material withTexture(material ? *material : DefaultMaterial());
  withTexture.SetMainTexture(texture);
  DrawCommand c = MakeCommand(withTexture, WholeOf(target));
  PixelMapping m = MappingFor(target);
  float x0 = m.X(rect.xMin()), x1 = m.X(rect.xMax()), y0 = m.Y(rect.yMin()), y1 = m.Y(rect.yMax());
  c.vertices = {Corner(x0, y0, 0, 0, color), Corner(x0, y1, 0, 1, color), Corner(x1, y1, 1, 1, color),
                Corner(x1, y0, 1, 0, color)};
  AddQuadIndices(c.indices, 0);
  Rasterizer::Get().Submit(target, std::move(c));
}

void Graphics::DrawQuads(std::span<const VertexData> corners, const Material& material, std::optional<RectInt> clip) {
  RenderTexture& target = ActiveTarget("draw quads");
  if (corners.size() % 4 != 0) LogWarning("DrawQuads: vertex count is not a multiple of 4; the rest is ignored");
  // The clip is in target pixels and does not pass through the projection.
  DrawCommand c = MakeCommand(material, clip.value_or(WholeOf(target)));
  PixelMapping m = MappingFor(target);
  // Rounds down: 10 corners make 2 quads, with 8 vertices and 12 indices, and the last 2 corners
  // are dropped.
  size_t quads = corners.size() / 4;
  c.vertices.reserve(quads * 4);
  c.indices.reserve(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    for (int k = 0; k < 4; ++k) {
      const VertexData& v = corners[q * 4 + k];
      RasterVertex r = Corner(m.X(v.position.x), m.Y(v.position.y), v.uv0.x, v.uv0.y, Color(v.color));
      // Programs see the caller's own position, z included, while r.x and r.y carry the mapped
      // pixel position.
      r.attributes.v[Interpolants::kPosition] = v.position.x;
      r.attributes.v[Interpolants::kPosition + 1] = v.position.y;
      r.attributes.v[Interpolants::kPosition + 2] = v.position.z;
      c.vertices.push_back(r);
    }
    AddQuadIndices(c.indices, static_cast<uint32_t>(q * 4));
  }
  Rasterizer::Get().Submit(target, std::move(c));
}

// The matrix must lead straight to target pixels. Vertices are unpacked and transformed first,
// then the triangles are copied with their indices checked.
void Graphics::DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, RenderTexture& target,
                        std::optional<RectInt> clip, Color tint) {
  const int count = mesh.subMeshIndexCount();
  if (count < 3 || mesh.vertexCount() == 0) return;
  DrawCommand c = MakeCommand(material, clip.value_or(WholeOf(target)));

  // Unpack the interleaved stream into interpolants once per vertex.
  const std::byte* bytes = mesh.vertexBytes().data();
  const int stride = mesh.vertexStride();
  struct Source {
    int offset, dimension, slot;
  };
  // Position, normal, colour and four uv sets make 7 at most; attributes the mesh lacks have a
  // negative offset and are left out.
  Source sources[7];
  int sourceCount = 0;
  auto add = [&](VertexAttribute a, int slot) {
    int offset = mesh.AttributeOffset(a);
    if (offset >= 0) sources[sourceCount++] = {offset, mesh.AttributeDimension(a), slot};
  };
  add(VertexAttribute::Position, Interpolants::kPosition);
  add(VertexAttribute::Normal, Interpolants::kNormal);
  add(VertexAttribute::Color, Interpolants::kColor);
  for (int k = 0; k < 4; ++k)
    add(static_cast<VertexAttribute>(static_cast<int>(VertexAttribute::TexCoord0) + k), Interpolants::kUV0 + 2 * k);
  const bool hasColor = mesh.AttributeOffset(VertexAttribute::Color) >= 0;
  const bool tinted = tint != Color::white();
  const float tintChannels[4] = {tint.r, tint.g, tint.b, tint.a};

  c.vertices.resize(mesh.vertexCount());
  for (int i = 0; i < mesh.vertexCount(); ++i) {
    RasterVertex& r = c.vertices[i];
    const std::byte* v = bytes + static_cast<size_t>(i) * stride;
    // A mesh without vertex colours counts as white, so a tint then becomes the colour itself.
    if (!hasColor)
      for (int k = 0; k < 4; ++k) r.attributes.v[Interpolants::kColor + k] = 1.0f;
    // Copies raw bytes, so the attributes in the stream must be stored as 32-bit floats.
    for (const Source& s : std::span<const Source>(sources, sourceCount))
      std::memcpy(&r.attributes.v[s.slot], v + s.offset, sizeof(float) * s.dimension);
    if (tinted)
      for (int k = 0; k < 4; ++k) r.attributes.v[Interpolants::kColor + k] *= tintChannels[k];
    // The position attribute stays in mesh space. Only x and y of the transformed point are used;
    // its z is dropped.
    Vector3 p = matrix.MultiplyPoint3x4(r.attributes.position());
    r.x = p.x;
    r.y = p.y;
  }

  // Whole triangles only: a count of 8 is cut to 6.
  auto indices = mesh.indices().subspan(mesh.subMeshIndexStart(), count - count % 3);
  c.indices.reserve(indices.size());
  int outOfRange = 0;
  for (size_t k = 0; k + 2 < indices.size(); k += 3) {
    // One bad index drops its whole triangle, since it would name an entry beyond c.vertices.
    // Dropped triangles are counted and reported in one line after the loop.
    if (indices[k] >= mesh.vertexCount() || indices[k + 1] >= mesh.vertexCount() ||
        indices[k + 2] >= mesh.vertexCount()) {
      ++outOfRange;
      continue;
    }
    c.indices.insert(c.indices.end(), {indices[k], indices[k + 1], indices[k + 2]});
  }
  if (outOfRange)
    LogError("mesh \"" + mesh.name + "\": " + std::to_string(outOfRange) +
             " triangles name vertices beyond its " + std::to_string(mesh.vertexCount()) + "; not drawn");
  Rasterizer::Get().Submit(target, std::move(c));
}

void Graphics::Flush() { Rasterizer::Get().Flush(); }

std::vector<Color32> Graphics::ReadPixels(RenderTexture& source) {
  // Draws still queued must reach the target before its pixels are read.
  Rasterizer::Get().Flush();
  return source.TargetPixels("read its pixels").ToColor32();
}

std::shared_ptr<Texture2D> Graphics::CopyToTexture2D(RenderTexture& source) {
  std::vector<Color32> pixels = ReadPixels(source);
  auto copy = Texture2D::Create(source.width(), source.height(), source.format());
  copy->name = source.name;
  copy->SetPixels32(pixels);
  return copy;
}

bool Graphics::SavePng(RenderTexture& source, const std::filesystem::path& path) {
  std::vector<Color32> pixels = ReadPixels(source);
  std::vector<uint8_t> png = EncodePng(pixels.data(), source.width(), source.height());
  std::filesystem::path temporary = path;
  // Written beside the destination and renamed at the end, so a failed write leaves an existing
  // file at path untouched. For shot.png the temporary is shot.png.tmp.
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing flushes the stream's buffer, so a late write error shows up in the check below.
    out.close();
    if (!out) {
      LogError("could not write \"" + temporary.string() + "\"");
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    // Logged before the removal, which overwrites error with its own result.
    LogError("could not save \"" + path.string() + "\": " + error.message());
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

void GraphicsEndOfFrame() {
  // The frame's queued draws are finished first, before pending texture destructions are carried
  // out and the temporary pool ages.
  Rasterizer::Get().Flush();
  Texture::FinishPendingDestructions();
  RenderTexture::AgeTemporaryPool();
}

}  // namespace engine
