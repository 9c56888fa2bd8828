// The atlas passes, checked pixel by pixel on small targets against values
// worked out by hand.

#include <gtest/gtest.h>

#include "data/thumbnails/AtlasShaders.h"
#include "tests/engine/graphics/DrawTestSupport.h"

namespace data {
namespace {

using namespace engine;
using namespace engine::testing_support;

class AtlasShadersTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    RegisterAtlasShaders();
    RegisterAtlasShaders();  // a second call is harmless
  }
  Material MakeLanczos(float sourceSize, float targetSize, float scale, int flag, Vector2 uvMin = {0, 0},
                   Vector2 uvMax = {1, 1}) {
    Material m(atlas_shaders::kLanczosResample);
    m.SetFloat("_SourceSize", sourceSize);
    m.SetFloat("_TargetSize", targetSize);
    m.SetFloat("_Scale", scale);
    m.SetFloat("_Flag", static_cast<float>(flag));
    m.SetVector("_uvMin", {uvMin.x, uvMin.y, 0, 0});
    m.SetVector("_uvMax", {uvMax.x, uvMax.y, 0, 0});
    return m;
  }
  void BlitLanczos(const std::shared_ptr<Texture>& s, RenderTexture& d, const Material& m) { Graphics::Blit(s, d, &m); }
  std::vector<Color32> Row(RenderTexture& target, int y = 0) {
    auto pixels = Graphics::ReadPixels(target);
    return {pixels.begin() + y * target.width(), pixels.begin() + (y + 1) * target.width()};
  }
};

TEST_F(AtlasShadersTest, LanczosKeepsAConstantImageConstantThroughBothPasses) {
  const Color32 grey(100, 150, 200, 255);
  auto source = Texture2D::Create(8, 8);
  source->SetPixels32(std::vector<Color32>(64, grey));
  auto xPass = Target(3, 8, Color::white());
  BlitLanczos(source, *xPass, MakeLanczos(8, 3, 8.0f / 3, 0));
  auto yPass = Target(3, 3, Color::white());
  BlitLanczos(xPass, *yPass, MakeLanczos(8, 3, 8.0f / 3, 1));
  for (auto c : Graphics::ReadPixels(*xPass)) EXPECT_EQ(c, grey);
  for (auto c : Graphics::ReadPixels(*yPass)) EXPECT_EQ(c, grey);
}

TEST_F(AtlasShadersTest, LanczosStepEdgeRingsSymmetricallyAndIsClamped) {
  // 8 → 4 across a black-to-white step: L3 gives −0.0153, 0.0536, 0.9464,
  // 1.0153 (normalised weights L3(d / 2) over the clamped texels), so the
  // ringing is clamped away at both ends.
  auto source = MakeTexture(8, 1, {kBlack, kBlack, kBlack, kBlack, kWhite, kWhite, kWhite, kWhite});
  auto out = Target(4, 1);
  BlitLanczos(source, *out, MakeLanczos(8, 4, 2, 0));
  auto row = Row(*out);
  EXPECT_EQ(row[0], kBlack);
  EXPECT_EQ(row[1], Color32(14, 14, 14, 255));
  EXPECT_EQ(row[2], Color32(241, 241, 241, 255));
  EXPECT_EQ(row[3], kWhite);

  // At scale 1 the kernel is zero at every other texel: an exact copy, along y too.
  auto column = MakeTexture(1, 4, {kBlack, kRed, kWhite, kBlue});
  auto same = Target(1, 4);
  BlitLanczos(column, *same, MakeLanczos(4, 4, 1, 1));
  auto pixels = Graphics::ReadPixels(*same);
  EXPECT_EQ(pixels, (std::vector<Color32>{kBlack, kRed, kWhite, kBlue}));
}

TEST_F(AtlasShadersTest, LanczosFirstPassReadsOnlyThePartOfTheSourceAsked) {
  // The right half of R G B W, at scale 1: the two outputs land on texels 2 and 3.
  auto source = MakeTexture(4, 1, {kRed, kGreen, kBlue, kWhite});
  auto out = Target(2, 1);
  BlitLanczos(source, *out, MakeLanczos(4, 2, 1, 0, {0.5f, 0}, {1, 1}));
  EXPECT_EQ(Row(*out), (std::vector<Color32>{kBlue, kWhite}));

  // Vertically the first pass reads bilinearly in the top half of black-under-white:
  // v = 0.625 lies three quarters of the way to the top texel; v = 0.875 clamps to it.
  auto tall = MakeTexture(1, 2, {kBlack, kWhite}, FilterMode::Bilinear);
  auto half = Target(1, 2);
  BlitLanczos(tall, *half, MakeLanczos(1, 1, 1, 0, {0, 0.5f}, {1, 1}));
  EXPECT_EQ(PixelAt(*half, 0, 0), Color32(191, 191, 191, 255));
  EXPECT_EQ(PixelAt(*half, 0, 1), kWhite);
}

TEST_F(AtlasShadersTest, BlurSpreadsOnePixelWithWeights121) {
  auto dot = MakeTexture(3, 3, {kBlack, kBlack, kBlack, kBlack, kWhite, kBlack, kBlack, kBlack, kBlack});
  auto out = Target(3, 3, Color(0, 0, 1, 1));
  Material blur(atlas_shaders::kHpfBlur);
  Graphics::Blit(dot, *out, &blur);
  // 4/16 in the middle, 2/16 beside it, 1/16 in the corners (edges clamp, so
  // the corner texel reads the dot only once).
  EXPECT_EQ(PixelAt(*out, 1, 1), Color32(64, 64, 64, 255));
  EXPECT_EQ(PixelAt(*out, 1, 0), Color32(32, 32, 32, 255));
  EXPECT_EQ(PixelAt(*out, 2, 1), Color32(32, 32, 32, 255));
  EXPECT_EQ(PixelAt(*out, 0, 0), Color32(16, 16, 16, 255));
  EXPECT_EQ(PixelAt(*out, 2, 2), Color32(16, 16, 16, 255));
}

TEST_F(AtlasShadersTest, SharpenAddsTheHighPassAndClamps) {
  auto source = MakeTexture(3, 1, {Color32(191, 191, 191, 255), Color32(64, 64, 64, 255), Color32(128, 0, 255, 255)});
  auto blurred = MakeTexture(3, 1, {Color32(64, 64, 64, 255), Color32(191, 191, 191, 255), Color32(102, 0, 255, 255)});
  Material sharpen(atlas_shaders::kHpfSharpen);
  sharpen.SetTexture("_SharpenBlurRT", blurred);
  sharpen.SetFloat("_SharpenIntensity", 1);
  auto out = Target(3, 1);
  Graphics::Blit(source, *out, &sharpen);
  auto row = Row(*out);
  EXPECT_EQ(row[0], kWhite);  // 0.75 + 0.5 clamps to 1
  EXPECT_EQ(row[1], kBlack);  // 0.25 − 0.5 clamps to 0
  EXPECT_EQ(row[2], Color32(154, 0, 255, 255));  // 128 + (128 − 102)

  sharpen.SetFloat("_SharpenIntensity", 0);
  Graphics::Blit(source, *out, &sharpen);
  EXPECT_EQ(Row(*out)[2], Color32(128, 0, 255, 255));
}

TEST_F(AtlasShadersTest, MaskedCopyReplacesKeepsHalfATexelInsideAndTakesTheMaskAlpha) {
  // A repeating source would blend red with white at its left edge; the clamp
  // to half a texel keeps the first pixel pure red and the last pure white.
  auto source = MakeTexture(4, 1, {kRed, kGreen, kBlue, kWhite}, FilterMode::Bilinear, TextureWrapMode::Repeat);
  Material copy(atlas_shaders::kMaskedCopy);
  copy.SetFloat("texelSize", 0.25f);
  auto out = Target(8, 1, Color(0, 0, 1, 1));
  Graphics::Blit(source, *out, &copy);
  auto row = Row(*out);
  EXPECT_EQ(row[0], kRed);
  EXPECT_EQ(row[7], kWhite);

  // The mask's alpha multiplies the source's, and the result replaces the target.
  auto mask = MakeTexture(1, 1, {Color32(0, 0, 0, 128)});
  copy.SetTexture("_MaskTex", mask);
  Graphics::Blit(source, *out, &copy);
  EXPECT_EQ(Row(*out)[0], Color32(255, 0, 0, 128));
}

TEST_F(AtlasShadersTest, CopyWithoutBlendingReplacesTransparentPixelsToo) {
  auto source = MakeTexture(2, 1, {kClear, Color32(10, 20, 30, 40)});
  Material copy(atlas_shaders::kCopyNoBlend);
  auto out = Target(2, 1, Color::white());
  Graphics::Blit(source, *out, &copy);
  EXPECT_EQ(Row(*out), (std::vector<Color32>{kClear, Color32(10, 20, 30, 40)}));
}

}  // namespace
}  // namespace data
