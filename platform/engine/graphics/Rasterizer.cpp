#include "platform/engine/graphics/Rasterizer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/engine/graphics/RasterThreadPool.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Sampler.h"

namespace engine {

namespace {

constexpr int64_t kSub = 256;           // sub-pixel steps per pixel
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

std::atomic<bool> g_alive{false};

struct Edge {
  int64_t a, b, c;  // E(x, y) = a·x + b·y + c at the centre of pixel (x, y)
  int64_t threshold;  // inside when E ≥ threshold: 0 on top and left edges, else 1
};

struct Triangle {
  int x0, x1, y0, y1;  // pixel bounds, half-open, within the clip rectangle
  Edge edges[3];
  float ox, oy;  // the reference vertex, in pixels
  Interpolants base, ddx, ddy;
  int command;
};

inline int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
  int64_t q = n / d;
  if ((n % d != 0) && (n < 0)) --q;
  return q;
}
inline int64_t CeilDiv(int64_t n, int64_t d) { return -FloorDiv(-n, d); }

using sampler_detail::ByteToFloat;

// Clamps to 0..1; NaN becomes 0.
inline float Saturate(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); }

bool SetUp(const RasterVertex& p0, const RasterVertex& p1, const RasterVertex& p2, const RectInt& clip,
           int command, Triangle& t) {
  const RasterVertex* v[3] = {&p0, &p1, &p2};
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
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
    e.a = -dy * kSub;
    e.b = dx * kSub;
    e.c = dx * (kSub / 2 - Y[a]) - dy * (kSub / 2 - X[a]);
    // With y up and anticlockwise order, a left edge runs downward and a top
    // edge runs in −x.
    e.threshold = (dy < 0 || (dy == 0 && dx < 0)) ? 0 : 1;
  }
  int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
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

// Blends or replaces `count` shaded pixels into a row of the target.
void WritePixels(Color32* dst, const ShadeOutput& src, int count, BlendMode blend, TextureFormat format) {
  const auto& lut = ByteToFloat();
  const bool blended = blend == BlendMode::Alpha;
  int i = 0;
#if defined(__SSE2__)
  // Four pixels at a time, channel by channel; the operations and their
  // order are those of the plain loop below, so the bytes agree exactly.
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), k255 = _mm_set1_ps(255.0f),
               half = _mm_set1_ps(0.5f);
  const __m128i byteMask = _mm_set1_epi32(0xFF), izero = _mm_setzero_si128();
  // max(x, 0) gives 0 for NaN, as Saturate does.
  auto saturate = [&](const float* p) { return _mm_min_ps(_mm_max_ps(_mm_loadu_ps(p), zero), one); };
  auto toBytes = [&](__m128 v) { return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, k255), half)); };
  for (; i + 4 <= count; i += 4) {
    int keepBits;
    std::memcpy(&keepBits, src.keep + i, 4);
    if (keepBits == 0) continue;
    __m128 r = saturate(src.r + i), g = saturate(src.g + i), b = saturate(src.b + i), a = saturate(src.a + i);
    __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    if (blended) {
      __m128 inv = _mm_sub_ps(one, a);
      __m128 dr = _mm_div_ps(_mm_cvtepi32_ps(_mm_and_si128(old, byteMask)), k255);
      __m128 dg = _mm_div_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(old, 8), byteMask)), k255);
      __m128 db = _mm_div_ps(_mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(old, 16), byteMask)), k255);
      __m128 da = _mm_div_ps(_mm_cvtepi32_ps(_mm_srli_epi32(old, 24)), k255);
      r = _mm_add_ps(_mm_mul_ps(r, a), _mm_mul_ps(dr, inv));
      g = _mm_add_ps(_mm_mul_ps(g, a), _mm_mul_ps(dg, inv));
      b = _mm_add_ps(_mm_mul_ps(b, a), _mm_mul_ps(db, inv));
      a = _mm_add_ps(a, _mm_mul_ps(da, inv));
    }
    __m128i packed = _mm_or_si128(
        _mm_or_si128(toBytes(r), _mm_slli_epi32(toBytes(g), 8)),
        _mm_or_si128(_mm_slli_epi32(toBytes(b), 16), _mm_slli_epi32(toBytes(a), 24)));
    // Lanes whose keep byte is 0 keep the old pixel.
    __m128i keep = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(keepBits), izero), izero);
    __m128i dropped = _mm_cmpeq_epi32(keep, izero);
    packed = _mm_or_si128(_mm_and_si128(dropped, old), _mm_andnot_si128(dropped, packed));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), packed);
    if (format != TextureFormat::RGBA32)
      for (int k = 0; k < 4; ++k) dst[i + k] = QuantiseToFormat(dst[i + k], format);
  }
#endif
  for (; i < count; ++i) {
    if (!src.keep[i]) continue;
    float r = Saturate(src.r[i]), g = Saturate(src.g[i]), b = Saturate(src.b[i]), a = Saturate(src.a[i]);
    Color32 c;
    if (blended) {
      float inv = 1.0f - a;
      Color32 d = dst[i];
      c = {ToByte(r * a + lut[d.r] * inv), ToByte(g * a + lut[d.g] * inv), ToByte(b * a + lut[d.b] * inv),
           ToByte(a + lut[d.a] * inv)};
    } else {
      c = {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
    }
    dst[i] = QuantiseToFormat(c, format);
  }
}

void RasterRows(const Triangle& t, const DrawCommand& command, MipLevel& target, TextureFormat format, int rowFrom,
                int rowTo) {
  int ya = std::max(t.y0, rowFrom), yb = std::min(t.y1, rowTo);
  alignas(16) float red[kChunk], green[kChunk], blue[kChunk], alpha[kChunk];
  alignas(16) uint8_t keep[kChunk];
  ShadeOutput out{red, green, blue, alpha, keep};
  FragmentSpan span;
  span.ddx = &t.ddx;
  span.ddy = &t.ddy;
  for (int y = ya; y < yb; ++y) {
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
    Color32* rowPixels = target.IsPacked() ? nullptr : target.pixels.data() + rowStart;
    alignas(16) Color32 unpacked[kChunk];
    float py = static_cast<float>(y) + 0.5f - t.oy;
    for (int x = static_cast<int>(lo); x <= hi; x += kChunk) {
      int count = std::min<int>(kChunk, static_cast<int>(hi) - x + 1);
      float px = static_cast<float>(x) + 0.5f - t.ox;
      span.x = x;
      span.y = y;
      span.count = count;
      for (int k = 0; k < Interpolants::kCount; ++k)
        span.start.v[k] = t.base.v[k] + t.ddx.v[k] * px + t.ddy.v[k] * py;
      std::memset(keep, 1, static_cast<size_t>(count));
      command.program->Shade(span, out);
      if (rowPixels) {
        WritePixels(rowPixels + x, out, count, command.blend, format);
      } else {
        // 16-bit targets: blend in 8-bit RGBA, then pack (which quantises).
        target.Read(rowStart + x, static_cast<size_t>(count), unpacked);
        WritePixels(unpacked, out, count, command.blend, format);
        target.Write(rowStart + x, static_cast<size_t>(count), unpacked);
      }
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
  pool_ = std::make_unique<RasterThreadPool>(std::max(0, cores - 1));
  g_alive = true;
}

Rasterizer::~Rasterizer() {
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
  return maxThreads_ > 0 ? std::min(maxThreads_, pool_->size()) : pool_->size();
}

void Rasterizer::Submit(RenderTexture& target, DrawCommand command) {
  if (target_ && target_.get() != &target) Flush();
  target.DrawingPixels("draw into it");
  if (!target_) target_ = std::static_pointer_cast<RenderTexture>(target.shared_from_this());
  commands_.push_back(std::move(command));
  size_t vertices = 0;
  for (const auto& c : commands_) vertices += c.vertices.size();
  if (vertices > kMaxQueuedVertices) Flush();
}

void Rasterizer::Flush() {
  if (flushing_ || commands_.empty()) return;
  flushing_ = true;
  std::shared_ptr<RenderTexture> target = std::move(target_);
  std::vector<DrawCommand> commands = std::move(commands_);
  target_.reset();
  commands_.clear();
  try {
    Execute(target->DrawingPixels("draw into it"), target->format(), commands);
  } catch (...) {
    flushing_ = false;
    throw;
  }
  flushing_ = false;
}

void Rasterizer::Execute(MipLevel& target, TextureFormat format, std::span<const DrawCommand> commands) {
  const RectInt whole{0, 0, target.width, target.height};
  std::vector<size_t> first(commands.size() + 1, 0);
  for (size_t i = 0; i < commands.size(); ++i) first[i + 1] = first[i] + commands[i].indices.size() / 3;
  const size_t total = first.back();
  if (total == 0) return;

  const bool bigTarget = static_cast<int64_t>(target.width) * target.height >= kParallelTargetPixels;
  const int threads = bigTarget ? threadsAvailable() : 1;

  std::vector<Triangle> triangles(total);
  std::vector<uint8_t> valid(total, 0);
  const int setupJobs = static_cast<int>((total + kSetupJobTriangles - 1) / kSetupJobTriangles);
  pool_->Run(setupJobs, total >= 4 * kSetupJobTriangles ? threads : 1, [&](int job) {
    size_t from = job * kSetupJobTriangles, to = std::min(total, from + kSetupJobTriangles);
    size_t c = std::upper_bound(first.begin(), first.end(), from) - first.begin() - 1;
    for (size_t i = from; i < to; ++i) {
      while (i >= first[c + 1]) ++c;
      const DrawCommand& command = commands[c];
      size_t k = (i - first[c]) * 3;
      uint32_t a = command.indices[k], b = command.indices[k + 1], d = command.indices[k + 2];
      size_t n = command.vertices.size();
      if (a >= n || b >= n || d >= n) continue;
      RectInt clip{std::max(command.clip.x, 0), std::max(command.clip.y, 0),
                   std::min(command.clip.xMax(), whole.width), std::min(command.clip.yMax(), whole.height)};
      clip.width -= clip.x;
      clip.height -= clip.y;
      valid[i] = SetUp(command.vertices[a], command.vertices[b], command.vertices[d], clip, static_cast<int>(c),
                       triangles[i]);
    }
  });

  std::vector<uint32_t> live;
  live.reserve(total);
  int64_t work = 0;
  for (size_t i = 0; i < total; ++i)
    if (valid[i]) {
      live.push_back(static_cast<uint32_t>(i));
      const Triangle& t = triangles[i];
      work += static_cast<int64_t>(t.x1 - t.x0) * (t.y1 - t.y0);
    }
  if (live.empty()) return;

  const int rasterThreads = work >= kParallelWorkPixels ? threads : 1;
  // Bands of a few rows keep the rows being blended in the core's cache
  // while every triangle over them is drawn, even on one thread; several
  // bands a thread also share uneven rows out evenly.
  const int bandRows = std::max(kMinBandRows, std::min(kMaxBandRows, target.height / (rasterThreads * 8)));
  const int bands = (target.height + bandRows - 1) / bandRows;
  pool_->Run(bands, rasterThreads, [&](int band) {
    int rowFrom = band * bandRows, rowTo = std::min(target.height, rowFrom + bandRows);
    for (uint32_t i : live) {
      const Triangle& t = triangles[i];
      if (t.y1 <= rowFrom || t.y0 >= rowTo) continue;
      RasterRows(t, commands[t.command], target, format, rowFrom, rowTo);
    }
  });
}

}  // namespace engine
