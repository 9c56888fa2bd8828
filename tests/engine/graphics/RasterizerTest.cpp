// Blending, fill rule, clipping, interpolation, discard and threading of the
// rasteriser, checked on small targets against values worked out by hand.

#include <random>

#include "tests/engine/graphics/DrawTestSupport.h"

namespace engine {
namespace {

using namespace testing_support;

// Discards every odd column; shows uv1 and the first normal component
// otherwise, to prove the area layout's attributes arrive.
class ProbeProgram final : public PixelProgram {
 public:
  void Shade(const FragmentSpan& span, ShadeOutput& out) const override {
    for (int i = 0; i < span.count; ++i) {
      if ((span.x + i) % 2 == 1) {
        out.Discard(i);
        continue;
      }
      Vector2 uv1 = span.UV(1, i);
      out.Set(i, {uv1.x, uv1.y, span.Attribute(Interpolants::kNormal, i), 1});
    }
  }
};

class ProbeShader final : public Shader {
 public:
  ProbeShader() : Shader("Test/Probe", BlendMode::Replace, {}) {}
  std::unique_ptr<PixelProgram> CreateProgram(const Material&) const override {
    return std::make_unique<ProbeProgram>();
  }
};

const Shader& Probe() {
  static const Shader* shader = [] {
    Shader::Register(std::make_unique<ProbeShader>());
    return Shader::Find("Test/Probe");
  }();
  return *shader;
}

using RasterizerTest = DrawTest;

TEST_F(RasterizerTest, StraightAlphaBlendingOverOpaqueAndTransparent) {
  // rgb = s·a + d·(1 − a), a = a + d.a·(1 − a), in bytes; half-transparent
  // red. Alpha 0.5 is the byte 128, so the red keeps 255·128/255 = 128 and
  // the blue 255·127/255 = 127.
  std::vector<VertexData> quad;
  AddQuad(quad, {0, 0, 2, 1}, Color(1, 0, 0, 0.5f));
  auto target = Target(2, 1, Color(0, 0, 1, 1));
  Graphics::Clear(*target, Color(0, 0, 1, 1));
  DrawQuadsInto(target, quad, defaultUI_);
  EXPECT_EQ(PixelAt(*target, 0, 0), Color32(128, 0, 127, 255));

  auto transparent = Target(2, 1);
  DrawQuadsInto(transparent, quad, defaultUI_);
  EXPECT_EQ(PixelAt(*transparent, 1, 0), Color32(128, 0, 0, 128));

  // Texture times vertex colour: a half-grey texel under a green vertex colour.
  auto grey = MakeTexture(1, 1, {Color32(128, 128, 128, 255)});
  std::vector<VertexData> tinted;
  AddQuad(tinted, {0, 0, 2, 1}, Color(0, 1, 0, 1));
  Material m(defaultUI_);
  m.SetMainTexture(grey);
  DrawQuadsInto(target, tinted, m);
  EXPECT_EQ(PixelAt(*target, 0, 0), Color32(0, 128, 0, 255));
}

TEST_F(RasterizerTest, ReplacingShaderWritesAlphaAsIs) {
  auto source = MakeTexture(1, 1, {Color32(10, 20, 30, 40)});
  auto target = Target(3, 3, Color::white());
  Graphics::Blit(source, *target, &copy_);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(PixelAt(*target, x, y), Color32(10, 20, 30, 40));
}

TEST_F(RasterizerTest, SharedEdgesDrawEachPixelOnceAndTopLeftRuleDecidesEdges) {
  // The quad's diagonal passes through pixel centres; both halves at alpha
  // 0.5 must not stack there.
  std::vector<VertexData> quad;
  AddQuad(quad, {0, 0, 4, 4}, Color(1, 1, 1, 0.5f));
  auto target = Target(4, 4);
  DrawQuadsInto(target, quad, defaultUI_);
  for (Color32 p : Graphics::ReadPixels(*target)) EXPECT_EQ(p.a, 128);

  // Edges through pixel centres: the left and top edges take them, the right
  // and bottom edges do not. Columns 0..1 and rows 1..2 (y up).
  std::vector<VertexData> offset;
  AddQuad(offset, {0.5f, 0.5f, 2, 2}, Color::white());
  auto edges = Target(4, 4);
  DrawQuadsInto(edges, offset, defaultUI_);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      bool inside = x <= 1 && y >= 1 && y <= 2;
      EXPECT_EQ(PixelAt(*edges, x, y).a, inside ? 255 : 0) << "pixel " << x << "," << y;
    }
}

TEST_F(RasterizerTest, EitherWindingDrawsAndDegenerateTrianglesDoNot) {
  Mesh mesh;
  std::vector<VertexData> v = {{{0, 0, 0}, {1, 1, 1, 1}, {}},
                               {{4, 0, 0}, {1, 1, 1, 1}, {}},
                               {{0, 4, 0}, {1, 1, 1, 1}, {}},
                               {{4, 4, 0}, {1, 1, 1, 1}, {}}};
  mesh.SetVertexBufferParams(4, VertexData::Layout());
  mesh.SetVertexBufferData(std::span<const VertexData>(v));
  // Clockwise, then anticlockwise, then a zero-area sliver.
  mesh.SetIndices(std::vector<int>{0, 2, 3, 0, 3, 1, 0, 1, 1});
  auto target = Target(4, 4);
  Graphics::DrawMesh(mesh, Matrix4x4::identity(), defaultUI_, *target);
  for (Color32 p : Graphics::ReadPixels(*target)) EXPECT_EQ(p, kWhite);
}

TEST_F(RasterizerTest, ClipRectangleLimitsWrites) {
  std::vector<VertexData> quad;
  AddQuad(quad, {-10, -10, 30, 30}, Color::white());
  auto target = Target(8, 8);
  DrawQuadsInto(target, quad, defaultUI_, RectInt{2, 3, 3, 2});
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inside = x >= 2 && x < 5 && y >= 3 && y < 5;
      EXPECT_EQ(PixelAt(*target, x, y), inside ? kWhite : kClear) << "pixel " << x << "," << y;
    }
}

TEST_F(RasterizerTest, AttributesInterpolateAffinelyAtPixelCentres) {
  // Red rises from 0 at x = 0 to 1 at x = 4: centres at 0.5, 1.5 … give
  // 0.125, 0.375, 0.625, 0.875.
  std::vector<VertexData> quad = {{{0, 0, 0}, {0, 0, 0, 1}, {}},
                                  {{0, 1, 0}, {0, 0, 0, 1}, {}},
                                  {{4, 1, 0}, {1, 0, 0, 1}, {}},
                                  {{4, 0, 0}, {1, 0, 0, 1}, {}}};
  auto target = Target(4, 1);
  DrawQuadsInto(target, quad, defaultUI_);
  const uint8_t expected[] = {32, 96, 159, 223};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*target, x, 0).r, expected[x]) << "column " << x;
}

TEST_F(RasterizerTest, AreaLayoutFeedsTheShaderAndDiscardWritesNothing) {
  std::vector<AreaVertex> v(4);
  const Vector3 corners[] = {{0, 0, 1}, {0, 2, 1}, {4, 2, 1}, {4, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = corners[i];
    v[i].stateFlags = {0.2f, 0, 0};
    v[i].stencilKey = {0.4f, 0.6f};
  }
  Mesh mesh;
  mesh.SetVertexBufferParams(4, AreaVertex::Layout());
  mesh.SetVertexBufferData(std::span<const AreaVertex>(v));
  mesh.SetIndices(std::vector<int>{0, 1, 2, 2, 3, 0});
  auto target = Target(4, 2, Color::white());
  Graphics::DrawMesh(mesh, Matrix4x4::identity(), Material(Probe()), *target);
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(PixelAt(*target, x, 1), x % 2 ? kWhite : Color32(102, 153, 51, 255)) << "column " << x;
}

TEST_F(RasterizerTest, MeshMatrixPlacesTheMeshInTargetPixels) {
  Mesh mesh;
  std::vector<VertexData> v = {{{0, 0, 0}, {1, 1, 1, 1}, {}},
                               {{0, 1, 0}, {1, 1, 1, 1}, {}},
                               {{1, 1, 0}, {1, 1, 1, 1}, {}},
                               {{1, 0, 0}, {1, 1, 1, 1}, {}}};
  mesh.SetVertexBufferParams(4, VertexData::Layout());
  mesh.SetVertexBufferData(std::span<const VertexData>(v));
  mesh.SetIndices(std::vector<int>{0, 1, 2, 2, 3, 0});
  // Scale 2, turned 180° about x (y flips), moved to (3, 4): covers x 3..5, y 2..4.
  Matrix4x4 m = Matrix4x4::TRS({3, 4, 0}, Vector3{180, 0, 0}, {2, 2, 1});
  auto target = Target(8, 8);
  Graphics::DrawMesh(mesh, m, defaultUI_, *target);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inside = x >= 3 && x < 5 && y >= 2 && y < 4;
      EXPECT_EQ(PixelAt(*target, x, y).a, inside ? 255 : 0) << "pixel " << x << "," << y;
    }
}

TEST_F(RasterizerTest, ResultIsIdenticalWhateverTheThreadCount) {
  // Overlapping translucent quads with a bilinear texture on a target large
  // enough to be split into bands.
  auto texture = MakeTexture(2, 2, {kRed, kGreen, kBlue, Color32(255, 255, 255, 100)}, FilterMode::Bilinear,
                             TextureWrapMode::Repeat);
  Material m(defaultUI_);
  m.SetMainTexture(texture);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> pos(-20, 520), size(5, 120), unit(0, 1);
  std::vector<VertexData> quads;
  for (int i = 0; i < 600; ++i)
    AddQuad(quads, {pos(random), pos(random), size(random), size(random)},
            Color(unit(random), unit(random), unit(random), unit(random)), {0, 0, unit(random) * 3, 2});

  auto render = [&](int threads) {
    Rasterizer::Get().SetMaxThreads(threads);
    auto target = Target(512, 512, Color(0.2f, 0.3f, 0.4f, 1));
    DrawQuadsInto(target, quads, m);
    return Graphics::ReadPixels(*target);
  };
  auto single = render(1);
  auto many = render(0);
  ASSERT_GT(Rasterizer::Get().threadsAvailable(), 1);
  EXPECT_TRUE(single == many);
  auto three = render(3);
  EXPECT_TRUE(single == three);
}

TEST_F(RasterizerTest, ClearsRunInOrderWithTheDrawsAroundThem) {
  // Clears are queued like draws and run inside the row bands: a draw before
  // a clear is gone, one after it shows, whatever the thread count.
  std::vector<VertexData> left, right;
  AddQuad(left, {0, 0, 150, 300}, Color::red());
  AddQuad(right, {150, 0, 150, 300}, Color(0, 1, 0, 0.5f));
  for (int threads : {1, 0}) {
    Rasterizer::Get().SetMaxThreads(threads);
    auto target = Target(300, 300, Color::white());
    DrawQuadsInto(target, left, defaultUI_);
    Graphics::Clear(*target, Color(0, 0, 1, 1));
    DrawQuadsInto(target, right, defaultUI_);
    EXPECT_TRUE(Rasterizer::Get().HasPendingDraws());
    EXPECT_EQ(PixelAt(*target, 10, 150), kBlue) << threads;
    EXPECT_EQ(PixelAt(*target, 290, 299), Color32(0, 128, 127, 255)) << threads;
    // Writing the pixels directly runs what is queued first.
    DrawQuadsInto(target, left, defaultUI_);
    target->TargetPixels("test").at(0, 0) = kWhite;
    EXPECT_EQ(PixelAt(*target, 0, 0), kWhite);
    EXPECT_EQ(PixelAt(*target, 1, 0), kRed);
  }
}

TEST_F(RasterizerTest, QueuedDrawsUseTheMaterialAsItWasWhenDrawn) {
  std::vector<VertexData> quad;
  AddQuad(quad, {0, 0, 1, 1}, Color::white());
  auto red = MakeTexture(1, 1, {kRed});
  auto blue = MakeTexture(1, 1, {kBlue});
  Material m(copy_);
  m.SetMainTexture(red);
  auto target = Target(1, 1);
  DrawQuadsInto(target, quad, m);
  m.SetMainTexture(blue);
  EXPECT_EQ(PixelAt(*target, 0, 0), kRed);
}

TEST_F(RasterizerTest, PixelProjectionMapsCoordinatesOntoTheTarget) {
  // (0, 0)-(S, S) over a 4 × 4 target with S = 128: a square at (64, 0) of
  // side 64 lands on the right half of the bottom two rows.
  auto target = Target(4, 4);
  auto white = MakeTexture(1, 1, {kWhite});
  Graphics::PushRenderTarget(target);
  Graphics::PushMatrix();
  Graphics::LoadPixelMatrix(0, 128, 0, 128);
  Graphics::DrawTexture({64, 0, 64, 64}, white);
  Graphics::PopMatrix();
  Graphics::PopRenderTarget();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(*target, x, y).a, (x >= 2 && y < 2) ? 255 : 0);
}

}  // namespace
}  // namespace engine
