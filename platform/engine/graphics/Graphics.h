#pragma once
// The drawing operations the app uses: blits through a material, textures at
// pixel rectangles and immediate quads under a pixel projection, mesh draws,
// clears, render-target switching, read-back and PNG saving.
//
// Coordinates are pixels of the target with the origin at its bottom-left
// corner and y up. Draws are queued and run together (Rasterizer.h); every
// read of the result (ReadPixels, SavePng, sampling the target in a later
// draw into another target) sees them finished.
//
// The "screen" is whatever render texture the front end installs with
// SetScreenTarget; a null render target means the screen.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Texture2D.h"

namespace engine {

class Graphics {
 public:
  // --- render targets ---
  static void SetScreenTarget(std::shared_ptr<RenderTexture> screen);
  static const std::shared_ptr<RenderTexture>& screenTarget();
  // The target drawing goes to; null means the screen.
  static const std::shared_ptr<RenderTexture>& activeRenderTarget();
  static void SetRenderTarget(std::shared_ptr<RenderTexture> target);
  // Sets a target and remembers the previous one for PopRenderTarget.
  static void PushRenderTarget(std::shared_ptr<RenderTexture> target);
  static void PopRenderTarget();

  // --- pixel projection for DrawTexture and DrawQuads ---
  // Coordinates left…right and bottom…top span the whole active target. Without
  // a call, coordinates are the target's own pixels.
  static void LoadPixelMatrix(float left, float right, float bottom, float top);
  // Back to the target's own pixels.
  static void LoadPixelMatrix();
  static void PushMatrix();
  static void PopMatrix();

  // --- drawing ---
  // Fills the whole active target (or `target`) with a colour, no blending.
  static void Clear(Color color);
  static void Clear(RenderTexture& target, Color color);

  // Draws `source` over the whole of `dest` through `material` (its main
  // texture set to the source for this draw; the material is not changed).
  // Without a material, a plain copy.
  static void Blit(const std::shared_ptr<Texture>& source, RenderTexture& dest, const Material* material = nullptr);

  // Draws a texture at a rectangle under the pixel projection into the active
  // target, uv 0…1 across it. Without a material, the default UI shader.
  static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture,
                          const Material* material = nullptr, Color color = Color::white());

  // Immediate quads under the pixel projection into the active target: each
  // four vertices (corners in order around the quad) make one quad.
  static void DrawQuads(std::span<const VertexData> corners, const Material& material,
                        std::optional<RectInt> clip = std::nullopt);

  // Draws the mesh's sub-mesh into `target`. `matrix` takes mesh coordinates
  // to target pixels. `clip`, in target pixels, limits the pixels written.
  // `tint` multiplies every vertex colour (a mesh without colours takes it
  // as its colour): an interface graphic's colour and alpha.
  static void DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, RenderTexture& target,
                       std::optional<RectInt> clip = std::nullopt, Color tint = Color::white());

  // Runs every queued draw.
  static void Flush();

  // --- read-back ---
  // Level 0 as 8-bit RGBA, bottom row first.
  static std::vector<Color32> ReadPixels(RenderTexture& source);
  // A new readable 2D texture holding the render texture's pixels.
  static std::shared_ptr<Texture2D> CopyToTexture2D(RenderTexture& source);
  // Writes level 0 as a PNG, texture row 0 as the file's top row (see
  // ImageCodec.h). Written to a temporary file and renamed into place. Logs and
  // returns false on failure.
  static bool SavePng(RenderTexture& source, const std::filesystem::path& path);

 private:
  static RenderTexture& ActiveTarget(const char* operation);
};

// Carries out the end-of-frame work of the graphics layer: runs queued draws,
// completes the destructions requested this frame, ages the temporary pool.
// The frame loop calls it once at the end of every frame.
void GraphicsEndOfFrame();

}  // namespace engine
