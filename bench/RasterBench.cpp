// A full-HD portrait frame of interface drawing: about 2,000 textured,
// alpha-blended quads covering a 1080 × 1920 target three times over, next to
// a memset of the same frame buffer as the floor it is measured against.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>

#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/Rasterizer.h"

namespace {

using namespace engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kQuads = 2000;
constexpr double kCoverage = 3.0;

struct Frame {
  std::shared_ptr<RenderTexture> target;
  std::shared_ptr<Texture2D> sprite;
  Material material{shaders::kDefaultUI};
  std::vector<VertexData> quads;

  Frame() {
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
    std::vector<float> sides(kQuads);
    double area = 0;
    for (float& s : sides) {
      s = 20 + unit(random) * 70;
      area += s * s;
    }
    const float scale = static_cast<float>(std::sqrt(kCoverage * kWidth * kHeight / area));
    for (float s : sides) {
      float side = s * scale;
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

Frame& SharedFrame() {
  static Frame frame;
  return frame;
}

void BM_RasterFrame1080x1920(benchmark::State& state) {
  Frame& frame = SharedFrame();
  Rasterizer::Get().SetMaxThreads(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    frame.Draw();
    benchmark::ClobberMemory();
  }
  Rasterizer::Get().SetMaxThreads(0);
  state.counters["threads"] = Rasterizer::Get().threadsAvailable();
  state.counters["pixels/s"] = benchmark::Counter(kCoverage * kWidth * kHeight * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
// 0: every core (what the app uses); 1: the calling thread only, for comparison.
BENCHMARK(BM_RasterFrame1080x1920)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MemsetFrame1080x1920(benchmark::State& state) {
  Frame& frame = SharedFrame();
  MipLevel& pixels = frame.target->TargetPixels("benchmark");
  for (auto _ : state) {
    std::memset(static_cast<void*>(pixels.pixels.data()), static_cast<int>(state.iterations() & 0xFF),
                pixels.pixels.size() * sizeof(Color32));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemsetFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
