/*
 * Gives drawing tests a fixture with ready materials and a known drawing state, and helpers that
 * build textures and quads and read pixels back. A test usually takes a cleared target from the
 * fixture, draws or blits into it and compares single pixels with the colour constants. The
 * drawing state is shared by the whole process, so the fixture resets it before and after each
 * test.
 */
#pragma once
// Small helpers for the drawing tests: textures from colour lists, pixel reads
// and readable failure messages.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/Rasterizer.h"

namespace engine {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Color32 and not move into testing_support.
inline void PrintTo(const Color32& c, std::ostream* os) { *os << ToString(c); }

namespace testing_support {

// Rows bottom first, as textures store them.
inline std::shared_ptr<Texture2D> MakeTexture(int width, int height, std::initializer_list<Color32> pixels,
                                              FilterMode filter = FilterMode::Point,
                                              TextureWrapMode wrap = TextureWrapMode::Clamp) {
  auto texture = Texture2D::Create(width, height);
  // Expects width × height colours: for a 2 × 3 texture six, of which the first two are the bottom
  // row.
  texture->SetPixels32(std::vector<Color32>(pixels));
  texture->filterMode = filter;
  texture->wrapMode = wrap;
  return texture;
}

inline Color32 PixelAt(RenderTexture& target, int x, int y) {
  // Fetches the whole target for one pixel, so a test that checks many does better with a single
  // read. The index runs row by row: (1, 1) in a target 3 wide is entry 4.
  auto pixels = Graphics::ReadPixels(target);
  return pixels[static_cast<size_t>(y) * target.width() + x];
}

// A quad for Graphics::DrawQuads, corners BL, TL, TR, BR.
inline void AddQuad(std::vector<VertexData>& out, Rect r, Color color, Rect uv = {0, 0, 1, 1}) {
  Vector4 c(color);
  out.push_back({{r.xMin(), r.yMin(), 0}, c, {uv.xMin(), uv.yMin()}});
  out.push_back({{r.xMin(), r.yMax(), 0}, c, {uv.xMin(), uv.yMax()}});
  out.push_back({{r.xMax(), r.yMax(), 0}, c, {uv.xMax(), uv.yMax()}});
  out.push_back({{r.xMax(), r.yMin(), 0}, c, {uv.xMax(), uv.yMin()}});
}

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kClear{0, 0, 0, 0};

// Every test starts with no render target set and no draws queued.
class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Graphics::SetRenderTarget(nullptr);
    Graphics::LoadPixelMatrix();
  }
  void TearDown() override {
    Graphics::SetRenderTarget(nullptr);
    Graphics::LoadPixelMatrix();
    // Puts the thread limit back, so a value chosen by one test does not reach the next.
    Rasterizer::Get().SetMaxThreads(0);
    GraphicsEndOfFrame();
  }

  std::shared_ptr<RenderTexture> Target(int width, int height, Color clear = Color::clear(),
                                        TextureFormat format = TextureFormat::RGBA32) {
    auto target = RenderTexture::Create(width, height, format);
    Graphics::Clear(*target, clear);
    return target;
  }

  void DrawQuadsInto(const std::shared_ptr<RenderTexture>& target, const std::vector<VertexData>& quads,
                     const Material& material, std::optional<RectInt> clip = std::nullopt) {
    // Push and pop bring back whichever target was set before, so a test can call this while
    // drawing elsewhere.
    Graphics::PushRenderTarget(target);
    Graphics::DrawQuads(quads, material, clip);
    Graphics::PopRenderTarget();
  }

  Material defaultUI_{shaders::kDefaultUI};
  Material copy_{shaders::kCopy};
  Material flipCopy_{shaders::kFlipCopy};
};

}  // namespace testing_support
}  // namespace engine
