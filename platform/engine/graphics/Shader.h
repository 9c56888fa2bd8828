#pragma once
// Shaders: C++ pixel functions registered by name.
//
// A shader names the material properties it reads and whether its result is
// blended over the target (straight alpha) or replaces the target pixel. For
// each draw it turns a material into a `PixelProgram`, a snapshot of
// everything the pixels need (textures, numbers), which the rasteriser then
// runs on runs of pixels, possibly on several threads at once, after the
// material may already have changed.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/graphics/RasterKernels.h"
#include "platform/engine/graphics/Sampler.h"

namespace engine {

class Material;
class Texture;

// The vertex attributes interpolated across a triangle, as plain floats.
struct Interpolants {
  static constexpr int kPosition = 0;  // 3 floats: mesh-space position
  static constexpr int kNormal = 3;    // 3 floats
  static constexpr int kColor = 6;     // 4 floats
  static constexpr int kUV0 = 10;      // 2 floats each, uv0 … uv3
  static constexpr int kCount = 18;

  float v[kCount] = {};

  Vector3 position() const { return {v[kPosition], v[kPosition + 1], v[kPosition + 2]}; }
  Vector3 normal() const { return {v[kNormal], v[kNormal + 1], v[kNormal + 2]}; }
  Color color() const { return {v[kColor], v[kColor + 1], v[kColor + 2], v[kColor + 3]}; }
  Vector2 uv(int k) const { return {v[kUV0 + 2 * k], v[kUV0 + 2 * k + 1]}; }
};

// A run of pixels on one row of one triangle.
struct FragmentSpan {
  int x = 0, y = 0;  // first pixel, in target pixels (row 0 at the bottom)
  int count = 0;
  Interpolants start;             // at the centre of the first pixel
  const Interpolants* ddx = nullptr;  // change per pixel to the right
  const Interpolants* ddy = nullptr;  // change per pixel upward

  float Attribute(int slot, int i) const { return start.v[slot] + ddx->v[slot] * static_cast<float>(i); }
  Vector2 UV(int k, int i) const {
    return {Attribute(Interpolants::kUV0 + 2 * k, i), Attribute(Interpolants::kUV0 + 2 * k + 1, i)};
  }
  Color VertexColor(int i) const {
    return {Attribute(Interpolants::kColor, i), Attribute(Interpolants::kColor + 1, i),
            Attribute(Interpolants::kColor + 2, i), Attribute(Interpolants::kColor + 3, i)};
  }
  // uv change per pixel, for mip selection.
  Vector2 UVPerPixelX(int k) const { return ddx->uv(k); }
  Vector2 UVPerPixelY(int k) const { return ddy->uv(k); }
  // A sampler for this run, reading `texture` with uv set k's gradients.
  TextureSampler Sampler(const Texture* texture, int k = 0) const {
    return TextureSampler(texture, UVPerPixelX(k), UVPerPixelY(k));
  }
  TextureSampler Sampler(const Texture* texture, const SamplerState& state, int k = 0) const {
    return TextureSampler(texture, state, UVPerPixelX(k), UVPerPixelY(k));
  }
};

enum class BlendMode {
  Replace,  // the result replaces the target pixel
  Alpha,    // rgb = s.rgb·s.a + d.rgb·(1 − s.a), a = s.a + d.a·(1 − s.a)
};

// Where a program puts its colours: one float array per channel (0..1), so
// that the rasteriser can blend several pixels at once.
struct ShadeOutput {
  float* r;
  float* g;
  float* b;
  float* a;
  uint8_t* keep;  // arrives all ones; 0 discards the pixel

  void Set(int i, Color c) {
    r[i] = c.r;
    g[i] = c.g;
    b[i] = c.b;
    a[i] = c.a;
  }
  Color Get(int i) const { return {r[i], g[i], b[i], a[i]}; }
  void Discard(int i) { keep[i] = 0; }
};

class PixelProgram {
 public:
  virtual ~PixelProgram() = default;
  // Writes span.count colours to `out`; a discarded pixel writes nothing.
  // Runs concurrently on several threads: it must not change the program.
  virtual void Shade(const FragmentSpan& span, ShadeOutput& out) const = 0;

  // A program that is one texture read (point or bilinear, one RGBA32
  // level), optionally tinted by the vertex colour, may describe the run
  // instead: the rasteriser then samples, tints and blends it in one
  // fixed-point pass and Shade is not called. Return false (the default) to
  // be shaded. Same threading rules as Shade.
  virtual bool DescribeRun(const FragmentSpan& span, kernels::TexturedRun& run) const {
    (void)span;
    (void)run;
    return false;
  }
  // Fills a run description for `sampler` read along uv set 0 of the span
  // with `tint`; false when the sampler's read is not one the run can do
  // (trilinear between two levels, a 16-bit texture).
  static bool DescribeTextureRun(const TextureSampler& sampler, Vector2 uvStart, Vector2 uvStep,
                                 const FragmentSpan& span, kernels::TintMode tint, kernels::TexturedRun& run);

  // A program is made for every draw; their memory is recycled per thread
  // instead of taken from the heap each time.
  static void* operator new(std::size_t size);
  static void operator delete(void* pointer, std::size_t size);
};

enum class ShaderPropertyType { Float, Vector, Color, Texture };

struct ShaderProperty {
  std::string name;
  ShaderPropertyType type = ShaderPropertyType::Float;
  Vector4 defaultValue;  // Float in x; textures default to none (reads white)
};

class Shader {
 public:
  Shader(std::string name, BlendMode blend, std::vector<ShaderProperty> properties);
  virtual ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  BlendMode blendMode() const { return blend_; }
  const std::vector<ShaderProperty>& properties() const { return properties_; }
  const ShaderProperty* FindProperty(std::string_view name) const;

  // Called on the main thread when a draw is queued.
  virtual std::unique_ptr<PixelProgram> CreateProgram(const Material& material) const = 0;

  // The registry, which owns the shaders for the whole run; the shared
  // shaders (BuiltinShaders.h) are in it from the start. Registering a name
  // twice throws. Find logs an error and returns null for an unknown name.
  static void Register(std::unique_ptr<Shader> shader);
  static const Shader* Find(std::string_view name);

  // For programs: a texture of the material ready to be sampled, kept alive
  // by the returned pointer. A destroyed texture is reported and reads as
  // none; a released render texture is created (cleared) first.
  static std::shared_ptr<const Texture> TextureForDrawing(const Material& material, std::string_view property);

 private:
  std::string name_;
  BlendMode blend_;
  std::vector<ShaderProperty> properties_;
};

}  // namespace engine
