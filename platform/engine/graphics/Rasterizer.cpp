/*
 * Queues draw commands for one render target at a time and later rasterises them in software.
 * Submit and SubmitClear fill the queue; Flush hands it to Execute, which sets up triangles, sorts
 * them into bands of rows and draws the bands, on the thread pool when there is enough work. Bands
 * share no rows and keep submission order, so blending gives the same pixels for any thread count.
 * Coverage is computed in exact integers and attributes in floats, and the pixel writing goes to
 * the active kernel table. The scratch vectors are members, so their memory is reused between
 * flushes.
 */
#include "platform/engine/graphics/Rasterizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/engine/graphics/RasterKernels.h"
#include "platform/engine/graphics/RasterThreadPool.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Sampler.h"

namespace engine {

namespace {
struct Edge {
  int64_t a, b, c;  // E(x, y) = a·x + b·y + c at the centre of pixel (x, y)
  int64_t threshold;  // inside when E ≥ threshold: 0 on top and left edges, else 1
};

}  // namespace

// A set-up triangle, or a clear, for which only the bounds and the command index are filled in.
struct Rasterizer::Triangle {
  int x0, x1, y0, y1;  // pixel bounds, half-open, within the clip rectangle
  Edge edges[3];
  float ox, oy;  // the reference vertex, in pixels
  Interpolants base, ddx, ddy;
  int command;
};

namespace {

using Triangle = Rasterizer::Triangle;

constexpr int64_t kSub = 256;           // sub-pixel steps per pixel
// Snapped coordinates stay within 2^28 and their differences within 2^29, so the area and edge
// products below fit in 64 bits.
constexpr float kMaxCoordinate = 1 << 20;  // beyond this a vertex is refused
constexpr int kChunk = 256;             // pixels shaded per program call
// Targets smaller than this, and draws touching fewer pixels, stay on the
// calling thread: waking the pool would cost more than it saves.
constexpr int64_t kParallelTargetPixels = 256 * 256;
constexpr int64_t kParallelWorkPixels = 64 * 1024;
constexpr size_t kSetupJobTriangles = 512;
constexpr int kMinBandRows = 8;
constexpr int kMaxBandRows = 32;
// The queue runs by itself beyond this many vertices, to bound its memory.
constexpr size_t kMaxQueuedVertices = 4u << 20;
// Spare commands kept for reuse, and the largest vertex capacity one keeps.
constexpr size_t kMaxSpareCommands = 512;
constexpr size_t kMaxSpareVertices = 64u << 10;

std::atomic<bool> g_alive{false};

// C++ division rounds towards zero, which is wrong for negative values here: −3 / 2 gives −1,
// while the floor is −2.
inline int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return q;
}
inline int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

// Snaps the vertices, then builds the edges, pixel bounds and attribute planes. False means there
// is nothing to draw: a refused vertex, zero area or no pixel inside the clip.
bool SetUp(const RasterVertex& p0, const RasterVertex& p1, const RasterVertex& p2, const RectInt& clip,
           int command, Triangle& t) {
  const RasterVertex* v[3] = {&p0, &p1, &p2};
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
    // Written as a negated "less than" so that NaN is refused as well.
    if (!(std::fabs(v[i]->x) < kMaxCoordinate && std::fabs(v[i]->y) < kMaxCoordinate)) return false;
    X[i] = std::llround(static_cast<double>(v[i]->x) * kSub);
    Y[i] = std::llround(static_cast<double>(v[i]->y) * kSub);
  }
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
  if (area == 0) return false;
  // Edge functions want anticlockwise order; either winding draws.
  int order[3] = {0, 1, 2};
  if (area < 0) std::swap(order[1], order[2]);
  for (int i = 0; i < 3; ++i) {
    int a = order[i], b = order[(i + 1) % 3];
    int64_t dx = X[b] - X[a], dy = Y[b] - Y[a];
    Edge& e = t.edges[i];
    // The edge function dx·(py − Ya) − dy·(px − Xa), taken at px = 256·x + 128 and py = 256·y +
    // 128 and gathered by x and y.
    e.a = -dy * kSub;
    e.b = dx * kSub;
    e.c = dx * (kSub / 2 - Y[a]) - dy * (kSub / 2 - X[a]);
    // With y up and anticlockwise order, a left edge runs downward and a top
    // edge runs in −x.
    e.threshold = (dy < 0 || (dy == 0 && dx < 0)) ? 0 : 1;
  }
  int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  // The first pixel whose centre is at or right of minX: for minX = 300, ceil(172 / 256) = 1,
  // whose centre is 384. The upper bounds work the same way with floor, plus one because they are
  // half-open.
  int64_t x0 = std::max<int64_t>(CeilDiv(minX - kSub / 2, kSub), clip.x);
  int64_t x1 = std::min<int64_t>(FloorDiv(maxX - kSub / 2, kSub) + 1, clip.xMax());
  int64_t y0 = std::max<int64_t>(CeilDiv(minY - kSub / 2, kSub), clip.y);
  int64_t y1 = std::min<int64_t>(FloorDiv(maxY - kSub / 2, kSub) + 1, clip.yMax());
  if (x0 >= x1 || y0 >= y1) return false;
  t.x0 = static_cast<int>(x0);
  t.x1 = static_cast<int>(x1);
  t.y0 = static_cast<int>(y0);
  t.y1 = static_cast<int>(y1);
  t.command = command;

  // Attribute planes over the snapped positions.
  double fx[3], fy[3];
  for (int i = 0; i < 3; ++i) {
    fx[i] = static_cast<double>(X[i]) / kSub;
    fy[i] = static_cast<double>(Y[i]) / kSub;
  }
  double ex1 = fx[1] - fx[0], ey1 = fy[1] - fy[0], ex2 = fx[2] - fx[0], ey2 = fy[2] - fy[0];
  // This is the snapped area in pixel units, so it can't be zero here. Its sign cancels against
  // the numerators, which is why the planes need no reordered vertices.
  double d = ex1 * ey2 - ex2 * ey1;
  for (int k = 0; k < Interpolants::kCount; ++k) {
    double a0 = p0.attributes.v[k];
    double da1 = p1.attributes.v[k] - a0, da2 = p2.attributes.v[k] - a0;
    t.ddx.v[k] = static_cast<float>((da1 * ey2 - da2 * ey1) / d);
    t.ddy.v[k] = static_cast<float>((da2 * ex1 - da1 * ex2) / d);
    t.base.v[k] = p0.attributes.v[k];
  }
  t.ox = static_cast<float>(fx[0]);
  t.oy = static_cast<float>(fy[0]);
  return true;
}

// Fills the rows of a clear within [rowFrom, rowTo).
void ClearRows(const Triangle& t, const DrawCommand& command, MipLevel& target, int rowFrom, int rowTo) {
  int ya = std::max(t.y0, rowFrom), yb = std::min(t.y1, rowTo);
  const size_t width = static_cast<size_t>(t.x1 - t.x0);
  if (target.IsPacked()) {
    const uint16_t packed = PackTexel16(command.clearColor, target.format);
    for (int y = ya; y < yb; ++y)
      std::fill_n(target.packed.data() + static_cast<size_t>(y) * target.width + t.x0, width, packed);
  } else {
    for (int y = ya; y < yb; ++y)
      std::fill_n(target.pixels.data() + static_cast<size_t>(y) * target.width + t.x0, width, command.clearColor);
  }
}

// Draws the part of one triangle that lies in the given rows. Spans and attributes depend on the
// row and the triangle alone, so splitting the rows elsewhere changes no pixel.
void RasterRows(const kernels::Table& k, const Triangle& t, const DrawCommand& command, MipLevel& target,
                int rowFrom, int rowTo) {
  int ya = std::max(t.y0, rowFrom), yb = std::min(t.y1, rowTo);
  alignas(32) float red[kChunk], green[kChunk], blue[kChunk], alpha[kChunk];
  alignas(32) uint8_t keep[kChunk];
  alignas(32) Color32 unpacked[kChunk];
  ShadeOutput out{red, green, blue, alpha, keep};
  const kernels::FloatPixels shaded{red, green, blue, alpha, keep};
  const int blend = command.blend == BlendMode::Alpha ? 1 : 0;
  kernels::TexturedRun run;
  FragmentSpan span;
  span.ddx = &t.ddx;
  span.ddy = &t.ddy;
  for (int y = ya; y < yb; ++y) {
    // Each edge narrows the inclusive span [lo, hi] by solving a·x + row ≥ threshold for x. With a
    // = 512, row = −1000 and threshold 1, lo becomes ceil(1001 / 512) = 2. A flat edge that fails
    // empties the span, and later edges can't widen it again.
    int64_t lo = t.x0, hi = t.x1 - 1;
    for (const Edge& e : t.edges) {
      int64_t row = e.b * y + e.c;
      if (e.a > 0)
        lo = std::max(lo, CeilDiv(e.threshold - row, e.a));
      else if (e.a < 0)
        hi = std::min(hi, FloorDiv(row - e.threshold, -e.a));
      else if (row < e.threshold)
        hi = lo - 1;
    }
    if (lo > hi) continue;
    const size_t rowStart = static_cast<size_t>(y) * target.width;
    float py = static_cast<float>(y) + 0.5f - t.oy;
    for (int x = static_cast<int>(lo); x <= hi; x += kChunk) {
      int count = std::min<int>(kChunk, static_cast<int>(hi) - x + 1);
      float px = static_cast<float>(x) + 0.5f - t.ox;
      span.x = x;
      span.y = y;
      span.count = count;
      // Each chunk starts from the reference vertex again, so rounding errors don't build up along
      // a long row.
      for (int c = 0; c < Interpolants::kCount; ++c)
        span.start.v[c] = t.base.v[c] + t.ddx.v[c] * px + t.ddy.v[c] * py;
      // 16-bit targets: blend in 8-bit RGBA, then pack (which quantises).
      Color32* pixels = target.IsPacked() ? unpacked : target.pixels.data() + rowStart + x;
      // Read even when not blending: a pixel whose keep byte is 0 must be written back with its
      // old value.
      if (target.IsPacked()) target.Read(rowStart + x, static_cast<size_t>(count), unpacked);
      uint32_t* words = reinterpret_cast<uint32_t*>(pixels);
      // A program that can describe the span as a textured run skips Shade and the float channels
      // entirely.
      if (command.program->DescribeRun(span, run)) {
        k.writeTextured(words, run, count, blend);
      } else {
        // Every pixel starts out kept, so a program has to clear the byte of a pixel it wants to
        // drop.
        std::memset(keep, 1, static_cast<size_t>(count));
        command.program->Shade(span, out);
        k.writeFloat(words, shaded, count, blend);
      }
      if (target.IsPacked()) target.Write(rowStart + x, static_cast<size_t>(count), unpacked);
    }
  }
}

}  // namespace

Rasterizer& Rasterizer::Get() {
  static Rasterizer rasterizer;
  return rasterizer;
}

Rasterizer::Rasterizer() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0, which here means no workers and all work on the caller.
  pool_ = std::make_unique<RasterThreadPool>(std::max(0, cores - 1));
  // Until this is set FlushIfAlive does nothing, so it never creates the rasteriser itself.
  g_alive = true;
}

Rasterizer::~Rasterizer() {
  // Cleared first, so that anything released below, or later at exit, that calls FlushIfAlive
  // returns at once.
  g_alive = false;
  commands_.clear();
  target_.reset();
}

void Rasterizer::FlushIfAlive() {
  if (g_alive) Get().Flush();
}

void Rasterizer::FlushIfDrawingInto(const RenderTexture& target) {
  if (g_alive && Get().target_.get() == &target) Get().Flush();
}

int Rasterizer::threadsAvailable() const {
  // A limit of 0 or less means no limit.
  return maxThreads_ > 0 ? std::min(maxThreads_, pool_->size()) : pool_->size();
}

// A reused command keeps its vector capacity but also its old clip, blend and clear colour, so
// whoever takes one must set them.
DrawCommand Rasterizer::NewCommand() {
  if (spare_.empty()) return {};
  DrawCommand c = std::move(spare_.back());
  spare_.pop_back();
  return c;
}

void Rasterizer::Recycle(std::vector<DrawCommand>& commands) {
  for (DrawCommand& c : commands) {
    // Commands skipped here are freed by the clear at the end, so one huge draw doesn't pin its
    // memory.
    if (spare_.size() >= kMaxSpareCommands || c.vertices.capacity() > kMaxSpareVertices) continue;
    c.program.reset();
    c.vertices.clear();
    c.indices.clear();
    c.clear = false;
    spare_.push_back(std::move(c));
  }
  commands.clear();
}

void Rasterizer::Submit(RenderTexture& target, DrawCommand command) {
  // The queue holds commands for a single target, so work for another one must run first.
  if (target_ && target_.get() != &target) Flush();
  target.DrawingPixels("draw into it");
  // The queue shares ownership, which keeps the texture alive until the flush. The target must
  // therefore already be held by a shared_ptr.
  if (!target_) target_ = std::static_pointer_cast<RenderTexture>(target.shared_from_this());
  queuedVertices_ += command.vertices.size();
  commands_.push_back(std::move(command));
  if (queuedVertices_ > kMaxQueuedVertices) Flush();
}

void Rasterizer::SubmitClear(RenderTexture& target, Color32 color) {
  // A clear covers the whole target, so whatever is still queued for it would be overwritten and
  // is dropped undrawn.
  if (target_.get() == &target && !flushing_) {
    Recycle(commands_);
    queuedVertices_ = 0;
  }
  DrawCommand c = NewCommand();
  c.clear = true;
  c.clearColor = QuantiseToFormat(color, target.format());
  c.clip = {0, 0, target.width(), target.height()};
  Submit(target, std::move(c));
}

void Rasterizer::Flush() {
  // The flag stops a nested call, such as one made while Execute is running, from starting a
  // second pass over the scratch data.
  if (flushing_ || commands_.empty()) return;
  flushing_ = true;
  std::shared_ptr<RenderTexture> target = std::move(target_);
  target_.reset();
  // Swapping leaves commands_ empty for new submissions, and both vectors keep their capacity.
  running_.swap(commands_);
  queuedVertices_ = 0;
  try {
    Execute(target->DrawingPixels("draw into it"), target->format(), running_);
  } catch (...) {
    // A failed batch is discarded, not retried, and the flag is lowered so that later flushes
    // still run.
    Recycle(running_);
    flushing_ = false;
    throw;
  }
  Recycle(running_);
  flushing_ = false;
}

void Rasterizer::Execute(MipLevel& target, TextureFormat format, std::span<const DrawCommand> commands) {
  (void)format;  // the level knows its format
  const RectInt whole{0, 0, target.width, target.height};
  // Running totals of triangles, a clear counting as one. A clear, a draw of two triangles and
  // another clear give 0, 1, 3, 4.
  first_.assign(commands.size() + 1, 0);
  for (size_t i = 0; i < commands.size(); ++i)
    first_[i + 1] = first_[i] + (commands[i].clear ? 1 : commands[i].indices.size() / 3);
  const size_t total = first_.back();
  if (total == 0) return;

  const bool bigTarget = static_cast<int64_t>(target.width) * target.height >= kParallelTargetPixels;
  const int threads = bigTarget ? threadsAvailable() : 1;

  // The array only grows and may hold old triangles; valid_ says which slots count in this pass.
  if (triangles_.size() < total) triangles_.resize(total);
  valid_.assign(total, 0);
  const int setupJobs = static_cast<int>((total + kSetupJobTriangles - 1) / kSetupJobTriangles);
  auto setUp = [&](int job) {
    size_t from = job * kSetupJobTriangles, to = std::min(total, from + kSetupJobTriangles);
    // Finds the command holding the job's first triangle. With totals 0, 1, 3, 4 and from = 2, the
    // first larger entry is at 3, so c = 1. Commands without triangles are stepped over.
    size_t c = std::upper_bound(first_.begin(), first_.end(), from) - first_.begin() - 1;
    for (size_t i = from; i < to; ++i) {
      while (i >= first_[c + 1]) ++c;
      const DrawCommand& command = commands[c];
      RectInt clip{std::max(command.clip.x, 0), std::max(command.clip.y, 0),
                   std::min(command.clip.xMax(), whole.width), std::min(command.clip.yMax(), whole.height)};
      // Until here width and height hold the right and top limits of the intersection. They may
      // come out negative, which the checks below treat as empty.
      clip.width -= clip.x;
      clip.height -= clip.y;
      if (command.clear) {
        Triangle& t = triangles_[i];
        t.x0 = clip.x;
        t.x1 = clip.xMax();
        t.y0 = clip.y;
        t.y1 = clip.yMax();
        t.command = static_cast<int>(c);
        valid_[i] = clip.width > 0 && clip.height > 0;
        continue;
      }
      size_t k = (i - first_[c]) * 3;
      uint32_t a = command.indices[k], b = command.indices[k + 1], d = command.indices[k + 2];
      size_t n = command.vertices.size();
      // A triangle with an index past the vertices is skipped; the rest of the command still
      // draws.
      if (a >= n || b >= n || d >= n) continue;
      valid_[i] = SetUp(command.vertices[a], command.vertices[b], command.vertices[d], clip, static_cast<int>(c),
                        triangles_[i]);
    }
  };
  // Below 2048 triangles the set-up stays on the calling thread.
  pool_->Run(setupJobs, total >= 4 * kSetupJobTriangles ? threads : 1, setUp);

  live_.clear();
  int64_t work = 0;
  for (size_t i = 0; i < total; ++i)
    if (valid_[i]) {
      live_.push_back(static_cast<uint32_t>(i));
      const Triangle& t = triangles_[i];
      // The bounding boxes overstate the covered pixels, but they are cheap and good enough to
      // choose the thread count.
      work += static_cast<int64_t>(t.x1 - t.x0) * (t.y1 - t.y0);
    }
  if (live_.empty()) return;

  const int rasterThreads = work >= kParallelWorkPixels ? threads : 1;
  // Bands of a few rows keep the rows being blended in the core's cache
  // while every triangle over them is drawn, even on one thread; several
  // bands a thread also share uneven rows out evenly.
  const int bandRows = std::max(kMinBandRows, std::min(kMaxBandRows, target.height / (rasterThreads * 8)));
  const int bands = (target.height + bandRows - 1) / bandRows;

  // Bin each triangle into the bands it touches, once, keeping the order.
  binStart_.assign(static_cast<size_t>(bands) + 1, 0);
  for (uint32_t i : live_) {
    const Triangle& t = triangles_[i];
    // Counts go one slot too high so that the running sum turns them into start offsets: counts 2,
    // 0, 3 become 0, 2, 2, 5. y1 is exclusive, hence y1 − 1 for the last band.
    for (int band = t.y0 / bandRows, last = (t.y1 - 1) / bandRows; band <= last; ++band) ++binStart_[band + 1];
  }
  for (int band = 0; band < bands; ++band) binStart_[band + 1] += binStart_[band];
  binItems_.resize(binStart_[bands]);
  // A separate write position per band, as binStart_ must stay intact for drawBand.
  binFill_.assign(binStart_.begin(), binStart_.end() - 1);
  for (uint32_t i : live_) {
    const Triangle& t = triangles_[i];
    for (int band = t.y0 / bandRows, last = (t.y1 - 1) / bandRows; band <= last; ++band)
      binItems_[binFill_[band]++] = i;
  }

  // Fetched once, so all bands of this pass use the same level.
  const kernels::Table& k = kernels::Active();
  auto drawBand = [&](int band) {
    int rowFrom = band * bandRows, rowTo = std::min(target.height, rowFrom + bandRows);
    for (uint32_t n = binStart_[band]; n < binStart_[band + 1]; ++n) {
      const Triangle& t = triangles_[binItems_[n]];
      const DrawCommand& command = commands[t.command];
      if (command.clear)
        ClearRows(t, command, target, rowFrom, rowTo);
      else
        RasterRows(k, t, command, target, rowFrom, rowTo);
    }
  };
  pool_->Run(bands, rasterThreads, drawBand);
}

}  // namespace engine
