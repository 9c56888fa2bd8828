#pragma once
// The software rasteriser behind Graphics: triangles in target pixels (y up,
// row 0 at the bottom), affine attribute interpolation, a shader program per
// draw, straight alpha blending or replacing, clip rectangles, clears.
//
// Rules: pixel centres at +0.5; the top-left fill rule on a 1/256-pixel grid,
// so triangles sharing an edge never draw a pixel twice; no back-face
// culling; a discarded pixel writes nothing; narrow target formats are
// quantised on every write.
//
// Draws are queued per target and run together when something needs the
// result (a read-back, a texture change, another target, the end of the
// frame), so that a frame of many small draws still spreads over every core.
// The target is cut into bands of rows; each triangle is binned once into the
// bands it touches, and each band clears and draws its own rows, walking its
// draws in submission order, which keeps the result bit-identical whatever
// the thread count. Pixels are written by the kernels of RasterKernels.h.
//
// A frame allocates nothing once the first has run: commands come back with
// their vectors' capacity (NewCommand), and the per-flush lists are members.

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
  // A clear fills `clip` with `clearColor` (already quantised to the
  // target's format) and draws no triangles.
  bool clear = false;
  Color32 clearColor;
};

class Rasterizer {
 public:
  static Rasterizer& Get();
  ~Rasterizer();

  // An empty command whose vectors keep the capacity of one that has run:
  // fill it and Submit it.
  DrawCommand NewCommand();
  // Queues a draw into `target` (created on demand). Runs the queue first when
  // it holds draws into another target.
  void Submit(RenderTexture& target, DrawCommand command);
  // Queues a clear of the whole of `target` to `color` (quantised to its
  // format). Draws queued into the target before it are dropped: nothing of
  // them would remain.
  void SubmitClear(RenderTexture& target, Color32 color);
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
  // Threads a large frame is drawn on now: the setting, within the pool.
  int threadsAvailable() const;

  // Draws straight into pixels, on this thread and the pool. Graphics goes
  // through the queue; this is the queue's back end.
  void Execute(MipLevel& target, TextureFormat format, std::span<const DrawCommand> commands);

  // A triangle (or a clear) set up for drawing; Rasterizer.cpp defines it.
  struct Triangle;

 private:
  Rasterizer();
  void Recycle(std::vector<DrawCommand>& commands);

  std::unique_ptr<RasterThreadPool> pool_;
  int maxThreads_ = 0;
  std::shared_ptr<RenderTexture> target_;
  std::vector<DrawCommand> commands_;
  size_t queuedVertices_ = 0;
  bool flushing_ = false;

  // Kept between flushes for their capacity.
  std::vector<DrawCommand> running_;
  std::vector<DrawCommand> spare_;
  std::vector<size_t> first_;         // first triangle of each command
  std::vector<Triangle> triangles_;
  std::vector<uint8_t> valid_;
  std::vector<uint32_t> live_;        // triangles that cover pixels, in order
  std::vector<uint32_t> binStart_;    // per band, into binItems_
  std::vector<uint32_t> binFill_;
  std::vector<uint32_t> binItems_;    // triangles per band, in order
};

}  // namespace engine
