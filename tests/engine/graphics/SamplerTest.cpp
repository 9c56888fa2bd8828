// Filtering, wrapping, mip selection and the narrow formats, seen through
// draws into small targets.

#include "tests/engine/graphics/DrawTestSupport.h"

namespace engine {
namespace {

using namespace testing_support;

class SamplerTest : public DrawTest {
 protected:
  // Draws `texture` over a width × height target through the plain copy with
  // uvs 0..uMax × 0..vMax and returns the pixels.
  std::vector<Color32> Copy(const std::shared_ptr<Texture>& texture, int width, int height, float uMax = 1,
                            float vMax = 1) {
    Material m(copy_);
    m.SetMainTexture(texture);
    std::vector<VertexData> quad;
    AddQuad(quad, {0, 0, static_cast<float>(width), static_cast<float>(height)}, Color::white(),
            {0, 0, uMax, vMax});
    auto target = Target(width, height);
    DrawQuadsInto(target, quad, m);
    return Graphics::ReadPixels(*target);
  }

  // An 8 × 8 texture whose levels are red, green, blue and white.
  std::shared_ptr<Texture2D> LevelColouredTexture(FilterMode filter) {
    auto texture = Texture2D::Create(8, 8, TextureFormat::RGBA32, true);
    EXPECT_EQ(texture->mipmapCount(), 4);
    const Color32 colours[] = {kRed, kGreen, kBlue, kWhite};
    for (int level = 0; level < 4; ++level) {
      int side = 8 >> level;
      texture->SetPixels32(std::vector<Color32>(static_cast<size_t>(side * side), colours[level]), level);
    }
    texture->filterMode = filter;
    return texture;
  }
};

TEST_F(SamplerTest, PointFilterTakesTheNearestTexelBottomRowFirst) {
  auto texture = MakeTexture(2, 2, {kRed, kGreen, kBlue, kWhite});
  auto p = Copy(texture, 4, 4);
  EXPECT_EQ(p[0 * 4 + 0], kRed);    // bottom-left
  EXPECT_EQ(p[0 * 4 + 3], kGreen);  // bottom-right
  EXPECT_EQ(p[3 * 4 + 0], kBlue);   // top-left
  EXPECT_EQ(p[3 * 4 + 3], kWhite);  // top-right
  EXPECT_EQ(p[1 * 4 + 1], kRed);
  EXPECT_EQ(p[2 * 4 + 2], kWhite);
}

TEST_F(SamplerTest, BilinearWeightsByTexelCentresUnderEachWrapMode) {
  // Black and white texels; target centres at u = 1/8, 3/8, 5/8, 7/8 sit at
  // texel coordinates −0.25, 0.25, 0.75, 1.25.
  struct Case {
    TextureWrapMode wrap;
    uint8_t expected[4];
  };
  const Case cases[] = {
      {TextureWrapMode::Clamp, {0, 64, 191, 255}},
      {TextureWrapMode::Repeat, {64, 64, 191, 191}},
  };
  for (const Case& c : cases) {
    auto texture = MakeTexture(2, 1, {kBlack, kWhite}, FilterMode::Bilinear, c.wrap);
    auto p = Copy(texture, 4, 1);
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(p[x].r, c.expected[x]) << "wrap " << static_cast<int>(c.wrap) << " column " << x;
  }
}

TEST_F(SamplerTest, RepeatTilesAndClampHoldsTheEdge) {
  // uv 0..2 across four pixels of a two-texel texture.
  auto repeat = MakeTexture(2, 1, {kBlack, kWhite}, FilterMode::Point, TextureWrapMode::Repeat);
  auto p = Copy(repeat, 4, 1, 2, 1);
  EXPECT_EQ(p, (std::vector<Color32>{kBlack, kWhite, kBlack, kWhite}));
  auto clamp = MakeTexture(2, 1, {kBlack, kWhite}, FilterMode::Point, TextureWrapMode::Clamp);
  p = Copy(clamp, 4, 1, 2, 1);
  EXPECT_EQ(p, (std::vector<Color32>{kBlack, kWhite, kWhite, kWhite}));
}

TEST_F(SamplerTest, MipLevelFollowsTheTexelStepPerPixel) {
  // 8 texels over 8, 4, 2 and 1 pixels: steps 1, 2, 4, 8, levels 0 … 3.
  struct Case {
    int side;
    Color32 expected;
  };
  const Case cases[] = {{8, kRed}, {4, kGreen}, {2, kBlue}, {1, kWhite}};
  for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear, FilterMode::Trilinear}) {
    auto texture = LevelColouredTexture(filter);
    for (const Case& c : cases)
      EXPECT_EQ(Copy(texture, c.side, c.side)[0], c.expected)
          << "filter " << static_cast<int>(filter) << " side " << c.side;
  }
  // Magnified: level 0.
  EXPECT_EQ(Copy(LevelColouredTexture(FilterMode::Trilinear), 16, 16)[0], kRed);
}

TEST_F(SamplerTest, MipBiasShiftsTheLevelAndTrilinearMixesTwo) {
  auto texture = LevelColouredTexture(FilterMode::Bilinear);
  texture->mipMapBias = -1;
  EXPECT_EQ(Copy(texture, 2, 2)[0], kGreen);  // level 2 biased to 1

  // Trilinear at level 1.5: half green, half blue.
  auto trilinear = LevelColouredTexture(FilterMode::Trilinear);
  trilinear->mipMapBias = 0.5f;
  EXPECT_EQ(Copy(trilinear, 4, 4)[0], Color32(0, 128, 128, 255));
  // Bilinear at 1.5 rounds to the nearer level, 2.
  auto nearest = LevelColouredTexture(FilterMode::Bilinear);
  nearest->mipMapBias = 0.4f;
  EXPECT_EQ(Copy(nearest, 4, 4)[0], kGreen);
  nearest->mipMapBias = 0.6f;
  EXPECT_EQ(Copy(nearest, 4, 4)[0], kBlue);
}

TEST_F(SamplerTest, MipChainIsATwoByTwoBoxFilter) {
  auto texture = Texture2D::Create(2, 2, TextureFormat::RGBA32, true);
  texture->SetPixels32(std::vector<Color32>{Color32(0, 0, 0, 255), Color32(255, 0, 0, 255), Color32(0, 0, 0, 255),
                                            Color32(255, 255, 0, 255)});
  texture->Apply();
  ASSERT_EQ(texture->mipmapCount(), 2);
  EXPECT_EQ(Color32(texture->GetPixel(0, 0, 1)), Color32(128, 64, 0, 255));

  auto rt = RenderTexture::Create({.width = 4, .height = 2, .useMipMap = true});
  EXPECT_EQ(rt->mipmapCount(), 3);
  Graphics::Clear(*rt, Color(1, 0, 0, 1));
  rt->GenerateMips();
  EXPECT_EQ(rt->levels()[2].width, 1);
  EXPECT_EQ(rt->levels()[2].pixels[0], kRed);
}

TEST_F(SamplerTest, NarrowFormatsKeepOnlyWhatTheirBitsHold) {
  // 4444: v → round(v·15/255)·17. 128 → 8 → 136; 100 → 6 → 102; 8 → 0.
  auto t4 = Texture2D::Create(1, 1, TextureFormat::ARGB4444);
  t4->SetPixels32(std::vector<Color32>{Color32(128, 100, 8, 9)});
  EXPECT_EQ(t4->GetPixels32()[0], Color32(136, 102, 0, 17));

  // 565: 5 bits red and blue, 6 bits green, opaque.
  auto t5 = Texture2D::Create(1, 1, TextureFormat::RGB565);
  t5->SetPixels32(std::vector<Color32>{Color32(100, 100, 100, 7)});
  EXPECT_EQ(t5->GetPixels32()[0], Color32(99, 101, 99, 255));

  // A 4444 render texture quantises every blended write: half-transparent
  // white over clear gives (128, 128, 128, 128) before quantising.
  auto target = Target(1, 1, Color::clear(), TextureFormat::ARGB4444);
  std::vector<VertexData> quad;
  AddQuad(quad, {0, 0, 1, 1}, Color(1, 1, 1, 0.5f));
  DrawQuadsInto(target, quad, defaultUI_);
  EXPECT_EQ(PixelAt(*target, 0, 0), Color32(136, 136, 136, 136));
  Graphics::Clear(*target, Color(100 / 255.0f, 0, 1, 1));
  EXPECT_EQ(PixelAt(*target, 0, 0), Color32(102, 0, 255, 255));
}

TEST_F(SamplerTest, NarrowFormatsAreStoredInTwoBytesAndReadAsTheirQuantisedColours) {
  // Every byte value packs and unpacks to what quantising gives.
  for (int v = 0; v < 256; ++v) {
    const uint8_t b = static_cast<uint8_t>(v);
    const Color32 c(b, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v / 2), b);
    for (TextureFormat f : {TextureFormat::RGB565, TextureFormat::ARGB4444})
      ASSERT_EQ(UnpackTexel16(PackTexel16(c, f), f), QuantiseToFormat(c, f)) << v;
  }
  // A mip-mapped 4444 render texture (an outline page) takes two bytes a
  // texel at every level, and samples as the quantised colours.
  RenderTextureDescriptor d;
  d.width = 64;
  d.height = 32;
  d.format = TextureFormat::ARGB4444;
  d.useMipMap = true;
  auto page = RenderTexture::Create(d);
  Graphics::Clear(*page, Color(100 / 255.0f, 1, 0, 0.5f));
  page->GenerateMips();
  size_t bytes = 0;
  for (const MipLevel& level : page->levels()) {
    EXPECT_TRUE(level.pixels.empty());
    bytes += level.byteSize();
  }
  EXPECT_EQ(bytes, 2u * (64 * 32 + 32 * 16 + 16 * 8 + 8 * 4 + 4 * 2 + 2 * 1 + 1 * 1));
  const Color32 stored(102, 255, 0, 136);
  EXPECT_EQ(page->levels()[3].Get(2, 1), stored);
  for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear, FilterMode::Trilinear}) {
    page->filterMode = filter;
    EXPECT_EQ(Copy(page, 4, 4)[5], stored) << static_cast<int>(filter);
  }
}

TEST_F(SamplerTest, MissingTextureReadsWhite) {
  auto p = Copy(nullptr, 2, 1);
  EXPECT_EQ(p[0], kWhite);
}

}  // namespace
}  // namespace engine
