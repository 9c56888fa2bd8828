// The canvas textures of a picture: the region image decoded once for its
// texture and its pixel array, the coloured image only for coloured pictures,
// and loads that a newer Init or Dispose stops, or that a damaged file fails.

#include <cstring>

#include "tests/game/CanvasFixture.h"

namespace game::test {
namespace {

using Manager = GameViewTextureManager;

TEST_F(CanvasTest, RegionTextureAndPixelsComeFromOneDecode) {
  Picture p = LoadPicture("grid-300");
  auto init = textures().Init(p.specific, std::nullopt, p.region(), p.coloured(), highlight->GetCurrentHighlightTexture(), true);
  ASSERT_EQ(FailureOf(init), "(no failure)");
  EXPECT_EQ(textures().state(), 1);
  auto stencil = textures().GetTexture("stencil");
  auto pixels = textures().GetData("stencil");
  ASSERT_TRUE(stencil);
  ASSERT_EQ(pixels->width, 2048);
  ASSERT_EQ(pixels->height, 2048);
  // The texture holds the array's rows, bottom row first.
  const auto& level = stencil->levels().at(0);
  for (int row : {0, 700, 2047}) {
    const uint8_t* top = pixels->bytes.data() + static_cast<size_t>(row) * 2048 * 4;
    EXPECT_EQ(0, std::memcmp(top, level.pixels.data() + static_cast<size_t>(2047 - row) * 2048, 2048 * 4)) << row;
  }
  EXPECT_TRUE(textures().GetTexture("filled"));
  EXPECT_EQ(textures().GetTexture("grid"), highlight->GetCurrentHighlightTexture());
  EXPECT_FALSE(textures().GetTexture("outline"));  // the game draws the outline from the PDF itself

  // Ready: a second Init loads nothing. Disposed: the grid stays the service's.
  auto again = textures().Init(p.specific, std::nullopt, std::nullopt, std::nullopt, nullptr, false);
  EXPECT_TRUE(again.IsDone());
  EXPECT_EQ(textures().GetTexture("stencil"), stencil);
  textures().Dispose();
  player.StepFrames(1);
  EXPECT_TRUE(stencil->IsDestroyed());
  EXPECT_FALSE(highlight->GetCurrentHighlightTexture()->IsDestroyed());
  EXPECT_EQ(textures().GetData("stencil")->bytes.size(), 0u);
  EXPECT_EQ(FailureOf(textures().Init(p.specific, std::nullopt, p.region(), std::nullopt, nullptr, true)),
            "GameViewTextureManager Init Failed Due To Error: Run init on corrupted instance");
}

TEST_F(CanvasTest, APictureWithoutColouredImageHasNoFilledTexture) {
  Picture p = LoadPicture("plain-lanterns");
  ASSERT_FALSE(p.colored);
  auto init = textures().Init(p.specific, std::nullopt, p.region(), std::nullopt, nullptr, false);
  ASSERT_EQ(FailureOf(init), "(no failure)");
  EXPECT_TRUE(textures().GetTexture("stencil"));
  EXPECT_FALSE(textures().GetTexture("filled"));
  EXPECT_EQ(textures().GetData("stencil")->bytes.size(), 0u);  // not asked for
}

TEST_F(CanvasTest, DisposingDuringALoadStopsItAndLeaksNoTexture) {
  Picture p = LoadPicture("grid-300");
  auto init = textures().Init(p.specific, std::nullopt, p.region(), p.coloured(), nullptr, true);
  // The region image decodes at once; the texture is made on a worker, the coloured image after it.
  ASSERT_FALSE(init.IsDone());
  textures().Dispose();
  EXPECT_EQ(FailureOf(init), "GameViewTextureManager Init Failed Due To Error: Init progress was stopped");
  player.StepFrames(2);
  for (const char* key : {"stencil", "filled"}) {
    EXPECT_FALSE(textures().GetTexture(key)) << key;
    auto made = textures().LastLoaded(key).lock();
    EXPECT_TRUE(!made || made->IsDestroyed()) << key << " was left alive";
  }
  EXPECT_FALSE(Manager::loadingInProgress);

  // A newer manager's Init is not held back by the stopped one.
  Manager next;
  EXPECT_EQ(FailureOf(next.Init(p.specific, std::nullopt, p.region(), std::nullopt, nullptr, false)), "(no failure)");
  next.Dispose();
}

TEST_F(CanvasTest, DamagedFilesFailTheLoadAndLeaveNothingDrawn) {
  Picture p = LoadPicture("plain-lanterns");
  // A region image cut short.
  const std::string region = ReadAll(p.region());
  std::ofstream(p.region(), std::ios::binary | std::ios::trunc) << region.substr(0, region.size() / 3);
  auto init = textures().Init(p.specific, std::nullopt, p.region(), std::nullopt, nullptr, true);
  const std::string failure = FailureOf(init);
  EXPECT_EQ(failure, "GameViewTextureManager Init Failed Due To Error: Failed to load WebP on java side !");
  EXPECT_EQ(textures().state(), -1);
  EXPECT_FALSE(textures().GetTexture("stencil"));
  EXPECT_FALSE(Manager::loadingInProgress);

  // An outline that is not a PDF: the outline renderer fails and shows nothing.
  std::ofstream(p.outline(), std::ios::binary | std::ios::trunc) << "%PDF-1.4 cut";
  auto outlineInit = outline->Init(p.outline(), nullptr, p.specific, {kRenderer, kRenderer});
  EXPECT_EQ(FailureOf(outlineInit).rfind("Resource load Failed !!", 0), 0u);
  EXPECT_FALSE(outline->outlineTexture());
  EXPECT_FALSE(outline->material()->GetTexture("_OutlineTex"));
  Screen();
  EXPECT_EQ(ColourDistance(At(kScreenW / 2, kScreenH / 2), {255, 255, 255, 255}), 0) << "a half-drawn canvas";
}

}  // namespace
}  // namespace game::test
