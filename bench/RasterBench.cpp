// The rasteriser against the memory limit: a full-HD portrait frame of
// textured, alpha-blended quads covering a 1080 × 1920 target three times
// over, next to a memset of the same frame buffer (the floor one covered
// pixel is measured against) and a clear of it in parallel bands (the
// all-core floor). Each kernel level runs on one thread and on every core;
// the kernels run alone over 256-pixel runs beside a memcpy of those bytes.
//
// Counters: "threads" the frame was drawn on, "memsets/px" the frame time ÷
// (coverage × memset time), "allocs/frame" heap allocations per frame after
// the first.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>

#include "bench/FrameFloor.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/RasterKernels.h"
#include "platform/engine/graphics/Rasterizer.h"

// Every heap allocation of the bench program, for the allocations-per-frame counter.
namespace {
std::atomic<long> g_allocations{0};
}
// GCC takes the pairing of these replacements with malloc and free for a
// mismatch; it is the standard way to replace them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kCoverage = 3.0;

struct Frame {
  std::shared_ptr<RenderTexture> target;
  std::shared_ptr<Texture2D> sprite;
  Material material{shaders::kDefaultUI};
  std::vector<VertexData> quads;
  int quadCount = 0;

  explicit Frame(int count) : quadCount(count) {
    target = RenderTexture::Create(kWidth, kHeight);
    target->Create();
    // A 64 × 64 sprite with a soft round edge, so blending sees every alpha.
    sprite = Texture2D::Create(64, 64);
    std::vector<Color32> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float dx = x - 31.5f, dy = y - 31.5f;
        float a = std::fmin(1.0f, std::fmax(0.0f, (32.0f - std::sqrt(dx * dx + dy * dy)) / 4.0f));
        pixels[y * 64 + x] = Color32(Color(x / 63.0f, y / 63.0f, 0.5f, a));
      }
    sprite->SetPixels32(pixels);
    sprite->filterMode = FilterMode::Bilinear;
    material.SetMainTexture(sprite);

    // Squares of varied sizes whose areas sum to three times the target.
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<float> sides(static_cast<size_t>(count));
    double area = 0;
    for (float& s : sides) {
      s = 20 + unit(random) * 70;
      area += s * s;
    }
    const float scale = static_cast<float>(std::sqrt(kCoverage * kWidth * kHeight / area));
    for (float s : sides) {
      float side = std::fmin(s * scale, static_cast<float>(kWidth));
      float x = unit(random) * (kWidth - side), y = unit(random) * (kHeight - side);
      Vector4 c(0.5f + 0.5f * unit(random), 0.5f + 0.5f * unit(random), 0.5f + 0.5f * unit(random),
                0.4f + 0.6f * unit(random));
      quads.push_back({{x, y, 0}, c, {0, 0}});
      quads.push_back({{x, y + side, 0}, c, {0, 1}});
      quads.push_back({{x + side, y + side, 0}, c, {1, 1}});
      quads.push_back({{x + side, y, 0}, c, {1, 0}});
    }
  }

  void Draw() {
    Graphics::Clear(*target, Color(0.1f, 0.2f, 0.3f, 1));
    Graphics::PushRenderTarget(target);
    Graphics::DrawQuads(quads, material);
    Graphics::PopRenderTarget();
    Graphics::Flush();
  }
};

Frame& SharedFrame(int quads) {
  static std::vector<std::unique_ptr<Frame>> frames;
  for (auto& f : frames)
    if (f->quadCount == quads) return *f;
  frames.push_back(std::make_unique<Frame>(quads));
  return *frames.back();
}

const kernels::Level kLevels[] = {kernels::Level::Scalar, kernels::Level::Sse2, kernels::Level::Avx2};

// Forces a kernel level for one benchmark; false (and the run skipped) when absent.
struct LevelScope {
  explicit LevelScope(benchmark::State& state, int64_t index) : previous(kernels::Active().level) {
    const kernels::Table* table = kernels::ForLevel(kLevels[index]);
    if (!table) {
      state.SkipWithError("this processor lacks the level");
      return;
    }
    kernels::SetActive(table->level);
    state.SetLabel(table->name);
    ok = true;
  }
  ~LevelScope() { kernels::SetActive(previous); }
  kernels::Level previous;
  bool ok = false;
};

// Args: threads (0: every core), quads, kernel level (0 scalar, 1 SSE2, 2 AVX2).
void BM_RasterFrame1080x1920(benchmark::State& state) {
  LevelScope level(state, state.range(2));
  if (!level.ok) return;
  Frame& frame = SharedFrame(static_cast<int>(state.range(1)));
  Rasterizer::Get().SetMaxThreads(static_cast<int>(state.range(0)));
  const int threads = Rasterizer::Get().threadsAvailable();
  frame.Draw();  // the first frame sizes every buffer
  const long allocationsBefore = g_allocations.load();
  for (auto _ : state) {
    frame.Draw();
    benchmark::ClobberMemory();
  }
  const long allocations = g_allocations.load() - allocationsBefore;
  Rasterizer::Get().SetMaxThreads(0);
  auto& pixels = frame.target->TargetPixels("benchmark").pixels;
  const double memset = bench::MemsetSeconds(pixels.data(), pixels.size() * sizeof(Color32));
  state.counters["threads"] = threads;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["pixels/s"] =
      benchmark::Counter(kCoverage * kWidth * kHeight * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  // Frame time ÷ (coverage × memset time): an inverted per-iteration rate.
  state.counters["memset_ms"] = memset * 1e3;
  state.counters["memsets/px"] = benchmark::Counter(
      kCoverage * memset, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RasterFrame1080x1920)
    ->ArgNames({"threads", "quads", "level"})
    ->ArgsProduct({{0, 1}, {2000}, {0, 1, 2}})
    ->Args({0, 500, 2})
    ->Args({0, 8000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_MemsetFrame1080x1920(benchmark::State& state) {
  Frame& frame = SharedFrame(2000);
  auto& pixels = frame.target->TargetPixels("benchmark").pixels;
  for (auto _ : state) {
    std::memset(static_cast<void*>(pixels.data()), static_cast<int>(state.iterations() & 0xFF),
                pixels.size() * sizeof(Color32));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

// The all-core floor: a clear, which the rasteriser runs in its row bands.
void BM_ClearFrameInBands1080x1920(benchmark::State& state) {
  Frame& frame = SharedFrame(2000);
  Rasterizer::Get().SetMaxThreads(static_cast<int>(state.range(0)));
  state.counters["threads"] = Rasterizer::Get().threadsAvailable();
  for (auto _ : state) {
    Graphics::Clear(*frame.target, Color(0.1f, 0.2f, 0.3f, 1));
    Graphics::Flush();
    benchmark::ClobberMemory();
  }
  Rasterizer::Get().SetMaxThreads(0);
}
BENCHMARK(BM_ClearFrameInBands1080x1920)->ArgName("threads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// --- the kernels alone, over 256-pixel runs -----------------------------------

constexpr int kRun = 256;

struct KernelInputs {
  std::vector<uint32_t> dst = std::vector<uint32_t>(kRun, 0x80402010u);
  std::vector<uint32_t> texels = std::vector<uint32_t>(64 * 64);
  std::vector<float> r = std::vector<float>(kRun, 0.7f), g = r, b = r, a = std::vector<float>(kRun, 0.6f);
  std::vector<uint8_t> keep = std::vector<uint8_t>(kRun, 1);
  KernelInputs() {
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u) | 0x80000000u;
  }
  kernels::TexturedRun Run(int bilinear) const {
    kernels::TexturedRun run{};
    run.texels = texels.data();
    run.width = run.height = 64;
    run.bilinear = bilinear;
    run.tint = kernels::kTexelTimesColour;
    run.u0 = 0.01f;
    run.v0 = 0.3f;
    run.du = 0.9f / kRun;
    run.dv = 0.001f;
    for (int c = 0; c < 4; ++c) run.colour[c] = 0.9f;
    return run;
  }
};

// Args: kernel level. Bytes processed: the run's pixels, read and written.
void BM_KernelTexturedBilinearRun256(benchmark::State& state) {
  LevelScope level(state, state.range(0));
  if (!level.ok) return;
  KernelInputs in;
  const auto run = in.Run(1);
  for (auto _ : state) {
    kernels::Active().writeTextured(in.dst.data(), run, kRun, 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kRun * 4);
}
BENCHMARK(BM_KernelTexturedBilinearRun256)->ArgName("level")->DenseRange(0, 2);

void BM_KernelTexturedPointRun256(benchmark::State& state) {
  LevelScope level(state, state.range(0));
  if (!level.ok) return;
  KernelInputs in;
  const auto run = in.Run(0);
  for (auto _ : state) {
    kernels::Active().writeTextured(in.dst.data(), run, kRun, 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kRun * 4);
}
BENCHMARK(BM_KernelTexturedPointRun256)->ArgName("level")->DenseRange(0, 2);

void BM_KernelBlendFloatRun256(benchmark::State& state) {
  LevelScope level(state, state.range(0));
  if (!level.ok) return;
  KernelInputs in;
  const kernels::FloatPixels src{in.r.data(), in.g.data(), in.b.data(), in.a.data(), in.keep.data()};
  for (auto _ : state) {
    kernels::Active().writeFloat(in.dst.data(), src, kRun, 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kRun * 4);
}
BENCHMARK(BM_KernelBlendFloatRun256)->ArgName("level")->DenseRange(0, 2);

void BM_KernelBilinearFloatRun256(benchmark::State& state) {
  LevelScope level(state, state.range(0));
  if (!level.ok) return;
  KernelInputs in;
  const kernels::BilinearFloatRun run{in.texels.data(), 64, 64, 0, 0.01f, 0.3f, 0.9f / kRun, 0.001f};
  for (auto _ : state) {
    kernels::Active().bilinearFloat(run, kRun, in.r.data(), in.g.data(), in.b.data(), in.a.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kRun * 4);
}
BENCHMARK(BM_KernelBilinearFloatRun256)->ArgName("level")->DenseRange(0, 2);

void BM_MemcpyRun256(benchmark::State& state) {
  KernelInputs in;
  std::vector<uint32_t> out(kRun);
  for (auto _ : state) {
    std::memcpy(out.data(), in.dst.data(), kRun * 4);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kRun * 4);
}
BENCHMARK(BM_MemcpyRun256);

}  // namespace
