// JavaUtil over the plugin stand-in, with a one-page outline and region and
// coloured images made for each test: whole pages against tiles, region ids
// against the picture description, failures reported and never read.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "data/plugin/JavaUtil.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/plugin/PDFRenderHelper.h"
#include "platform/plugin/PDFTileRenderer.h"
#include "platform/plugin/PdfDocument.h"
#include "platform/plugin/UtilFunctions.h"
#include "tests/plugin/PluginFixtures.h"

namespace data {
namespace {

// Makes small outline, region and coloured files in a temporary folder, loads them through
// JavaUtil and the tile renderer, and compares the result pixel by pixel. The work is
// asynchronous, so the Run and Failure helpers step frames until a task is done and then hand back
// its value or its error text. Row order runs through nearly all of it: files and renderer output
// start at the top row, while texture reads start at the bottom one, so comparisons flip y. The
// plugin and JavaUtil keep state for the whole process, which is why setup resets them.
class JavaUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugin::UtilFunctions::Get().Load(dir.File("device.json"));
    // JavaUtil caches values for the run, the vibration strength among them, and they would leak
    // from one test into the next.
    JavaUtil::ResetForTests();
    plugin::UtilFunctions::Get().Load(dir.File("device.json"));
  }

  template <class T>
  T Run(engine::Task<T> task) {
    EXPECT_TRUE(player.StepUntil([&] { return task.IsDone(); }, 2000, 1));
    // Result throws the task's error if it failed, so a failed load ends the test here with its
    // message.
    return task.Result();
  }
  void Run(engine::Task<> task) {
    EXPECT_TRUE(player.StepUntil([&] { return task.IsDone(); }, 2000, 1));
    // There is no value to return, but the call is still needed: without it a failed task would
    // pass unnoticed.
    task.Result();
  }
  template <class T>
  std::string Failure(engine::Task<T> task) {
    EXPECT_TRUE(player.StepUntil([&] { return task.IsDone(); }, 2000, 1));
    try {
      task.Result();
    } catch (const std::exception& e) {
      return e.what();
    }
    // A text that matches no expected message, so a load that wrongly succeeds shows up clearly in
    // the comparison.
    return "(no failure)";
  }

  // The ids a picture description names in "center".
  static std::set<int> IdsOf(const std::string& detailJsonPath) {
    std::ifstream in(detailJsonPath);
    const auto detail = nlohmann::json::parse(in);
    std::set<int> ids;
    std::stringstream pieces(detail["center"].get<std::string>());
    // Pieces are split at the bar and the id is what stands before the first comma: "300,10,15,36"
    // gives 300.
    for (std::string piece; std::getline(pieces, piece, '|');) ids.insert(std::stoi(piece.substr(0, piece.find(','))));
    return ids;
  }

  fixtures::TempFolder dir;
  engine::HeadlessPlayer player;
};

TEST_F(JavaUtilTest, OutlineTilesMatchTheWholePage) {
  fixtures::WriteOutlinePdf(dir.File("p_origin"), 600, 600);
  const int size = 1023;  // below 1024: 512-pixel tiles
  auto whole = Run(JavaUtil::LoadPDF(dir.File("p_origin"), size, size, 1));
  EXPECT_EQ(plugin::PDFRenderHelper::Get().lastTileSize(), 512);
  // 1023 pixels need two tiles of 512 in each direction, so 2 × 2 = 4.
  EXPECT_EQ(plugin::PDFRenderHelper::Get().lastTileCount(), 4u);
  ASSERT_EQ(whole->format(), engine::TextureFormat::ARGB4444);
  ASSERT_EQ(whole->width(), size);
  const auto wholePixels = engine::Graphics::ReadPixels(*whole);  // bottom row first

  // The same page straight from the renderer, reduced to 4 bits a channel.
  std::string error;
  auto pdf = plugin::PdfDocument::Open(dir.File("p_origin"), &error);
  const auto reference = pdf->Render(size, size, 0, 0, size, size);  // top row first
  // Counts opaque pixels, because two blank pages would also match each other.
  int strokes = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // The texture holds 4 bits a channel, so the reference must lose the same precision before
      // the two can be equal.
      const auto want = engine::QuantiseToFormat(reference[static_cast<size_t>(y) * size + x], engine::TextureFormat::ARGB4444);
      // Row y from the top is row size - 1 - y of the texture: page row 0 is texture row 1022.
      const auto got = wholePixels[static_cast<size_t>(size - 1 - y) * size + x];
      ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a) << x << "," << y;
      strokes += got.a == 255;
    }
  }
  EXPECT_GT(strokes, 10000);

  // Tiles of the zoomed-in page: page pixel p lands on tile pixel p + offset.
  auto& tiles = PDFTileRenderer::GetInstance();
  auto tile = engine::Texture2D::Create(128, 128);
  struct Case {
    float ox, oy;
  };
  // The cases are the page's corner, a fractional offset, the far corner (1023 - 895 = 128, so the
  // tile ends exactly on the last pixel) and a page pushed 40 right and 10 down, which leaves
  // empty margins.
  for (const Case c : {Case{0, 0}, Case{-300.7f, -512}, Case{-895, -895}, Case{40, 10}}) {
    Run(tiles.RenderToTile(dir.File("p_origin"), {size, size}, {c.ox, c.oy}, tile, 256));
    const auto pixels = tile->GetPixels32();
    // The cast cuts towards zero, so -300.7 counts as -300 and tile pixel 0 shows page pixel 300.
    const int ox = static_cast<int>(c.ox), oy = static_cast<int>(c.oy);
    for (int ty = 0; ty < 128; ++ty) {
      for (int tx = 0; tx < 128; ++tx) {
        const int px = tx - ox, py = ty - oy;
        // Tile pixels that fall outside the page must come out fully transparent.
        engine::Color32 want(0, 0, 0, 0);
        if (px >= 0 && py >= 0 && px < size && py < size) want = wholePixels[static_cast<size_t>(size - 1 - py) * size + px];
        auto got = engine::QuantiseToFormat(pixels[static_cast<size_t>(127 - ty) * 128 + tx], engine::TextureFormat::ARGB4444);
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << "offset " << c.ox << "," << c.oy << " tile pixel " << tx << "," << ty;
      }
    }
  }
  // Prepared once for one file and tile size; again for a new tile size.
  EXPECT_EQ(plugin::PDFTileRenderer::Get().prepareCount(), 1);
  Run(tiles.RenderToTile(dir.File("p_origin"), {size, size}, {0, 0}, engine::Texture2D::Create(64, 64), 256));
  EXPECT_EQ(plugin::PDFTileRenderer::Get().prepareCount(), 2);
  // The last argument of RenderToTile arrives as the plugin's transfer unit.
  EXPECT_EQ(plugin::PDFTileRenderer::Get().transferUnitSize(), 256);
  // Clear also makes the tile renderer forget its file, so repeating the very same request has to
  // prepare the page again.
  JavaUtil::Clear();
  EXPECT_EQ(tiles.fileAddress(), "");
  Run(tiles.RenderToTile(dir.File("p_origin"), {size, size}, {0, 0}, engine::Texture2D::Create(64, 64), 256));
  EXPECT_EQ(plugin::PDFTileRenderer::Get().prepareCount(), 3);

  // 1024 is the first size that gets the larger tiles; 1023 above still took 512.
  auto big = Run(JavaUtil::LoadPDF(dir.File("p_origin"), 1024, 1024, 3));
  EXPECT_EQ(plugin::PDFRenderHelper::Get().lastTileSize(), 1024);
  EXPECT_EQ(big->mipmapCount(), 3);
}

TEST_F(JavaUtilTest, DamagedOutlinesFailAndNeverReadStalePixels) {
  fixtures::WriteOutlinePdf(dir.File("p_origin"), 200, 200);
  fixtures::Truncate(dir.File("p_origin"), 0.4);
  engine::LogCapture log;
  EXPECT_EQ(Failure(JavaUtil::LoadPDF(dir.File("p_origin"), 512, 512, 1)), "Failed to load pdf on java side !");
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Failed to call java init method !"));
  // The next load is not blocked by the failed one.
  fixtures::WriteOutlinePdf(dir.File("q_origin"), 200, 200);
  EXPECT_TRUE(Run(JavaUtil::LoadPDF(dir.File("q_origin"), 256, 256, 1)));

  auto tile = engine::Texture2D::Create(32, 32);
  // The error text names the file, so a failed tile can be traced to its picture.
  EXPECT_NE(Failure(PDFTileRenderer::GetInstance().RenderToTile(dir.File("p_origin"), {512, 512}, {0, 0}, tile, 256))
                .find("p_origin"),
            std::string::npos);
  // A failed render leaves the tile transparent, with no pixels from an earlier page.
  for (const auto& p : tile->GetPixels32()) ASSERT_EQ(p.a, 0);
}

TEST_F(JavaUtilTest, RegionImagesDecodeToExactlyTheDescribedIds) {
  std::ofstream(dir.File("detail.json"))
      << R"({"center":"1,10,5,36|300,10,15,36|65535,10,25,52","plans":["1#e53935|300,65535#43a047"],"indices":["#e53935:1|#43a047:2"]})";
  const int W = 48, H = 32;
  // Band 0 is painted but not described: it stands for pixels that belong to no region.
  const auto region = fixtures::RegionBands(W, H, {0, 1, 300, 65535});
  fixtures::WriteWebP(dir.File("p_region"), region, W, H, true);

  NativePixelArray pixels(W, H);
  Run(JavaUtil::FillWebPData(pixels, dir.File("p_region")));
  std::set<int> ids;
  for (size_t i = 0; i < pixels.bytes.size(); i += 4) {
    // Skipping transparent pixels keeps id 0 out of the set; otherwise it could not equal the
    // described ids.
    if (pixels.bytes[i + 3] == 0) continue;
    // The id is split over green (high byte) and blue (low byte): 300 is 1 * 256 + 44, and 65535
    // is the largest that fits.
    ids.insert(pixels.bytes[i + 1] * 256 + pixels.bytes[i + 2]);
  }
  EXPECT_EQ(ids, IdsOf(dir.File("detail.json")));
  // The bytes must match exactly, since a colour shifted by one step would name another region.
  EXPECT_EQ(0, std::memcmp(pixels.bytes.data(), region.data(), pixels.bytes.size()));  // top row first

  // The texture holds the file upright: its top row is the file's first.
  auto texture = Run(JavaUtil::LoadWebP(dir.File("p_region"), W, H, false, 1));
  EXPECT_EQ(texture->format(), engine::TextureFormat::RGBA32);
  EXPECT_EQ(texture->mipmapCount(), 1);
  const auto texels = engine::Graphics::ReadPixels(*texture);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const auto a = texels[static_cast<size_t>(H - 1 - y) * W + x], b = region[static_cast<size_t>(y) * W + x];
      ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << x << "," << y;
    }
  }

  // A 0 × 0 array gets nothing; an array of another size gets nothing and fails.
  NativePixelArray empty;
  Run(JavaUtil::FillWebPData(empty, dir.File("p_region")));
  NativePixelArray other(W, H - 1);
  // A known filler shows whether a refused load wrote anything into the array.
  std::fill(other.bytes.begin(), other.bytes.end(), 0x5A);
  EXPECT_EQ(Failure(JavaUtil::FillWebPData(other, dir.File("p_region"))), "Failed to load WebP on java side !");
  EXPECT_TRUE(std::all_of(other.bytes.begin(), other.bytes.end(), [](uint8_t b) { return b == 0x5A; }));
}

TEST_F(JavaUtilTest, ColouredImagesTakeTheirFormatAndMips) {
  std::vector<engine::Color32> colours(64 * 64, engine::Color32(229, 57, 53, 255));
  fixtures::WriteWebP(dir.File("p_colored"), colours, 64, 64, false);
  auto mipped = Run(JavaUtil::LoadWebP(dir.File("p_colored"), 64, 64, false, 3));
  EXPECT_EQ(mipped->mipmapCount(), 3);
  // The fourth argument chooses the 16-bit format, the fifth the number of mip levels.
  auto half = Run(JavaUtil::LoadWebP(dir.File("p_colored"), 64, 64, true, 1));
  EXPECT_EQ(half->format(), engine::TextureFormat::RGB565);
  const auto texel = engine::Graphics::ReadPixels(*half)[0];
  // Reducing the texel again changes nothing, so it already holds RGB565 precision.
  EXPECT_EQ(texel, engine::QuantiseToFormat(texel, engine::TextureFormat::RGB565));

  // Another size is scaled with nearest sampling, with a warning.
  engine::LogCapture log;
  auto scaled = Run(JavaUtil::LoadWebP(dir.File("p_colored"), 32, 16, false, 1));
  EXPECT_EQ(scaled->width(), 32);
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, "scaled to 32x16"));

  fixtures::Truncate(dir.File("p_colored"), 0.5);
  // A damaged file and a missing one give the same message, so callers cannot tell them apart by
  // it.
  EXPECT_EQ(Failure(JavaUtil::LoadWebP(dir.File("p_colored"), 64, 64, false, 1)), "Failed to load WebP on java side !");
  EXPECT_EQ(Failure(JavaUtil::LoadWebP(dir.File("missing"), 64, 64, false, 1)), "Failed to load WebP on java side !");
}

TEST_F(JavaUtilTest, SavedTexturesArePngFilesWithRowZeroOnTop) {
  auto texture = engine::RenderTexture::Create(4, 2);
  texture->Create();
  engine::Graphics::Clear(*texture, engine::Color(0, 0, 1, 1));
  // One red pixel on a blue target shows which way up the file is written.
  texture->TargetPixels("test").at(0, 0) = engine::Color32(255, 0, 0, 255);  // row 0, the bottom row
  engine::LogCapture log;
  // The size is announced in its own call, ahead of the save.
  JavaUtil::SetRenderTextureSaveSize(4, 2);
  EXPECT_TRUE(log.Contains("===============4,2"));
  Run(JavaUtil::SaveRenderTexture(texture, dir.File("a_thumbnail.png")));
  EXPECT_TRUE(log.Contains(engine::LogType::Assert, "<color=#21FF00>"));
  std::ifstream in(dir.File("a_thumbnail.png"), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  auto image = engine::DecodeImage(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 4);
  EXPECT_EQ(image->pixels[0], engine::Color32(255, 0, 0, 255));  // the file's first row
  // The image is 4 wide, so index 4 starts the second row. Red at index 0 and blue here mean the
  // rows are saved in target order, without a flip.
  EXPECT_EQ(image->pixels[4], engine::Color32(0, 0, 255, 255));

  const auto failure = Failure(JavaUtil::SaveRenderTexture(texture, dir.File("no/such/folder/x.png")));
  // The error names the path that could not be written.
  EXPECT_NE(failure.find("no/such/folder/x.png"), std::string::npos);
}

TEST_F(JavaUtilTest, VibrationStrengthComesFromTheManufacturer) {
  // The comparison is case-sensitive: "motorola" gives 80, but "Motorola" gets the 60 of makers
  // that are not listed.
  const std::pair<const char*, int> cases[] = {{"motorola", 80}, {"HUAWEI", 80}, {"OnePlus", 100}, {"OPPO", 100},
                                               {"vivo", 100},    {"Motorola", 60}, {"samsung", 60}, {"", 60}};
  for (auto [maker, strength] : cases) {
    std::ofstream(dir.File("device.json")) << nlohmann::json{{"manufacturer", maker}}.dump();
    // Without the reset the first maker's strength would stay cached and be returned for the
    // others.
    JavaUtil::ResetForTests();
    plugin::UtilFunctions::Get().Load(dir.File("device.json"));
    EXPECT_EQ(JavaUtil::viberationStrength(), strength) << maker;
  }
  engine::LogCapture log;
  const int before = plugin::UtilFunctions::Get().vibrateCount();
  JavaUtil::Vibrate(50, VibrateType::EFFECT_HEAVY_CLICK);
  JavaUtil::Vibrate(1, VibrateType::DEFAULT_AMPLITUDE);
  EXPECT_EQ(plugin::UtilFunctions::Get().vibrateCount(), before + 2);
  // The loop ended with an empty maker, hence 60. Neither the duration nor the effect type changes
  // it.
  EXPECT_EQ(plugin::UtilFunctions::Get().lastVibrateStrength(), 60);
  EXPECT_TRUE(log.Contains("vibrate strength 60"));
  // Cached for the run.
  std::ofstream(dir.File("device.json")) << R"({"manufacturer":"vivo"})";
  plugin::UtilFunctions::Get().Load(dir.File("device.json"));
  // The file now names a maker worth 100, but without ResetForTests the cached 60 remains.
  EXPECT_EQ(JavaUtil::viberationStrength(), 60);
}

}  // namespace
}  // namespace data
