// Creation, release, destruction at the end of the frame and the temporary pool.

#include "tests/engine/graphics/DrawTestSupport.h"

namespace engine {
namespace {

using namespace testing_support;

using RenderTextureTest = DrawTest;

// Follows render textures from creation to removal through draws and pixel reads. Pixels appear on
// the first draw, Release drops them, and Destroy takes effect only once GraphicsEndOfFrame has
// run. Temporary textures behave differently: releasing one hands it back to a shared pool that
// frees it after enough idle frames. The pool and the screen target are reached through static
// calls and outlive a single test, so the pool test counts relative to a starting size and the
// screen test sets the target back to null.
TEST_F(RenderTextureTest, DestroyedTextureStaysUsableUntilTheEndOfTheFrameThenReportsUse) {
  auto target = RenderTexture::Create(2, 2);
  target->name = "work";
  target->Destroy();
  Graphics::Clear(*target, Color::red());  // still this frame
  EXPECT_EQ(PixelAt(*target, 0, 0), kRed);
  EXPECT_FALSE(target->IsDestroyed());

  GraphicsEndOfFrame();
  EXPECT_TRUE(target->IsDestroyed());
  EXPECT_FALSE(target->IsCreated());
  EXPECT_THROW(Graphics::Clear(*target, Color::red()), DestroyedTextureError);
  EXPECT_THROW(Graphics::ReadPixels(*target), DestroyedTextureError);
  // The source is alive, so the exception can only be about the destination.
  auto source = MakeTexture(1, 1, {kRed});
  EXPECT_THROW(Graphics::Blit(source, *target), DestroyedTextureError);
  try {
    target->GenerateMips();
    FAIL();
  } catch (const DestroyedTextureError& e) {
    EXPECT_NE(std::string(e.what()).find("\"work\" was destroyed"), std::string::npos) << e.what();
  }
  {
    // Create on a destroyed texture returns false and logs an error, where the drawing and reading
    // calls above throw.
    LogCapture log;
    EXPECT_FALSE(target->Create());
    EXPECT_TRUE(log.Contains(LogType::Error, "destroyed"));
  }

  // Sampled from a material, it is reported and reads as no texture (white).
  Material m(copy_);
  m.SetMainTexture(target);
  auto other = Target(1, 1);
  LogCapture log;
  Graphics::Blit(nullptr, *other, &m);
  Graphics::PushRenderTarget(other);
  // Here the destroyed texture is the draw's own texture; in the blit above it was the material's.
  Graphics::DrawTexture({0, 0, 1, 1}, target, &copy_);
  Graphics::PopRenderTarget();
  EXPECT_TRUE(log.Contains(LogType::Error, "destroyed texture \"work\""));
  EXPECT_EQ(PixelAt(*other, 0, 0), kWhite);
}

TEST_F(RenderTextureTest, ReleaseFreesPixelsAndDrawingCreatesThemAgain) {
  auto target = RenderTexture::Create(2, 2);
  EXPECT_FALSE(target->IsCreated());
  Graphics::Clear(*target, Color::blue());
  EXPECT_TRUE(target->IsCreated());
  target->Release();
  EXPECT_FALSE(target->IsCreated());
  EXPECT_FALSE(target->IsDestroyed());
  // Created again, cleared to transparent black.
  EXPECT_EQ(PixelAt(*target, 1, 1), kClear);
  // The pixel read has already brought the pixels back, so this covers Create on a texture that is
  // created.
  EXPECT_TRUE(target->Create());
}

TEST_F(RenderTextureTest, TemporaryPoolHandsBackReleasedTexturesAndFreesIdleOnes) {
  GraphicsEndOfFrame();
  // What the pool already holds, so that the last count can be relative to it.
  const int before = RenderTexture::TemporaryPoolSize();
  auto a = RenderTexture::GetTemporary(16, 8);
  EXPECT_TRUE(a->isTemporary());
  auto b = RenderTexture::GetTemporary(16, 8);
  EXPECT_NE(a, b);
  a->filterMode = FilterMode::Point;
  a->Release();  // back to the pool, pixels kept
  EXPECT_TRUE(a->IsCreated());
  auto c = RenderTexture::GetTemporary(16, 8);
  EXPECT_EQ(c, a);
  // A reused texture comes back with default settings; the Point filter set through a must not
  // leak to the next borrower.
  EXPECT_EQ(c->filterMode, FilterMode::Bilinear);
  // Nothing releases this one, and the pool goes on counting it although the returned pointer is
  // dropped. It is the + 1 in the count below.
  EXPECT_NE(RenderTexture::GetTemporary(16, 8, TextureFormat::ARGB4444), a);

  {
    LogCapture log;
    RenderTexture::ReleaseTemporary(RenderTexture::Create(4, 4));
    EXPECT_TRUE(log.Contains(LogType::Error, "not a temporary"));
  }

  RenderTexture::ReleaseTemporary(b);
  RenderTexture::ReleaseTemporary(c);
  for (int frame = 0; frame < RenderTexture::kTemporaryIdleFrames; ++frame) GraphicsEndOfFrame();
  // The 4444 one is still borrowed.
  EXPECT_EQ(RenderTexture::TemporaryPoolSize(), before + 1);
  EXPECT_FALSE(a->IsCreated());
}

TEST_F(RenderTextureTest, DescriptorSetsMipLevelsAndRecordsTheRest) {
  RenderTextureDescriptor d{.width = 128, .height = 128, .useMipMap = true, .mipCount = 16};
  auto full = RenderTexture::Create(d);
  // 128 halves to 1 in eight levels (128, 64, 32, 16, 8, 4, 2, 1), so the 16 asked for is cut to
  // 8.
  EXPECT_EQ(full->mipmapCount(), 8);
  d.mipCount = 3;
  EXPECT_EQ(RenderTexture::Create(d)->mipmapCount(), 3);
  // Without mip maps the count of 3 still in the descriptor is ignored.
  d.useMipMap = false;
  EXPECT_EQ(RenderTexture::Create(d)->mipmapCount(), 1);
  EXPECT_THROW(RenderTexture::Create(0, 4), TracedException);
}

TEST_F(RenderTextureTest, RenderTargetStackRestoresThePreviousTarget) {
  auto screen = RenderTexture::Create(2, 2);
  auto a = RenderTexture::Create(2, 2);
  Graphics::SetScreenTarget(screen);
  Graphics::PushRenderTarget(a);
  Graphics::Clear(Color::red());
  Graphics::PopRenderTarget();
  EXPECT_EQ(Graphics::activeRenderTarget(), nullptr);
  Graphics::Clear(Color::blue());  // the screen
  EXPECT_EQ(PixelAt(*a, 0, 0), kRed);
  EXPECT_EQ(PixelAt(*screen, 0, 0), kBlue);
  // With neither a pushed target nor a screen, a clear has nowhere to go and throws.
  Graphics::SetScreenTarget(nullptr);
  EXPECT_THROW(Graphics::Clear(Color::blue()), TracedException);
}

TEST_F(RenderTextureTest, DrawsIntoOneTargetFinishBeforeAnotherSamplesIt) {
  auto first = RenderTexture::Create(2, 2);
  auto second = RenderTexture::Create(2, 2);
  Graphics::Clear(*first, Color::clear());
  auto red = MakeTexture(1, 1, {kRed});
  Graphics::Blit(red, *first);  // queued
  // Sampling first must run its queued draw beforehand, or second would receive the transparent
  // clear instead of red.
  Graphics::Blit(first, *second);
  EXPECT_EQ(PixelAt(*second, 1, 1), kRed);
}

}  // namespace
}  // namespace engine
