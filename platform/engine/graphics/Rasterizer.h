#pragma once
// The software rasteriser behind Graphics: triangles in target pixels (y up,
// row 0 at the bottom), affine attribute interpolation, a shader program per
// draw, straight alpha blending or replacing, clip rectangles.
//
// Rules: pixel centres at +0.5; the top-left fill rule on a 1/256-pixel grid,
// so triangles sharing an edge never draw a pixel twice; no back-face
// culling; a discarded pixel writes nothing; narrow target formats are
// quantised on every write.
//
// Draws are queued per target and run together when something needs the
// result (a read-back, a texture change, another target, the end of the
// frame), so that a frame of many small draws still spreads over every core.
// Each row band walks the draws in submission order, which keeps the result
// bit-identical whatever the thread count.

#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/graphics/Shader.h"

namespace engine {

class RenderTexture;
class RasterThreadPool;
struct MipLevel;

struct RasterVertex {
  float x = 0, y = 0;  // target pixels
  Interpolants attributes;
};

struct DrawCommand {
  std::unique_ptr<PixelProgram> program;
  BlendMode blend = BlendMode::Alpha;
  std::vector<RasterVertex> vertices;
  std::vector<uint32_t> indices;  // a triangle list into `vertices`
  RectInt clip;                   // target pixels; already within the target
};

class Rasterizer {
 public:
  static Rasterizer& Get();
  ~Rasterizer();

  // Queues a draw into `target` (created on demand). Runs the queue first when
  // it holds draws into another target.
  void Submit(RenderTexture& target, DrawCommand command);
  // Runs every queued draw.
  void Flush();
  bool HasPendingDraws() const { return !commands_.empty(); }
  // Flushes if the process-wide rasteriser still exists (safe during exit).
  static void FlushIfAlive();
  // Flushes if draws into `target` are queued.
  static void FlushIfDrawingInto(const RenderTexture& target);

  // Threads used for large targets: 0 means every core.
  void SetMaxThreads(int threads) { maxThreads_ = threads; }
  int maxThreads() const { return maxThreads_; }
  int threadsAvailable() const;

  // Draws straight into pixels, on this thread and the pool. Graphics goes
  // through the queue; this is the queue's back end.
  void Execute(MipLevel& target, TextureFormat format, std::span<const DrawCommand> commands);

 private:
  Rasterizer();

  std::unique_ptr<RasterThreadPool> pool_;
  int maxThreads_ = 0;
  std::shared_ptr<RenderTexture> target_;
  std::vector<DrawCommand> commands_;
  bool flushing_ = false;
};

}  // namespace engine
