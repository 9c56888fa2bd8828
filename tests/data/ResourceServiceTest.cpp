// Resource loading by descriptor, the one-at-a-time PDF loads, and the
// shipped thumbnails.

#include <gtest/gtest.h>

#include <fstream>

#include "data/resources/ResourceService.h"
#include "data/resources/TexturePrestoreService.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Resources.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/plugin/PDFRenderHelper.h"
#include "tests/data/WebQueueFixture.h"
#include "tests/plugin/PluginFixtures.h"
#include "tests/tools/TestServer.h"

namespace data {
namespace {

// Loads finish over later frames, so a test starts one on service and then steps player until its
// task is done. The members are destroyed in reverse order, so service goes first and the folder
// with the test files last.
class ResourceServiceTest : public ::testing::Test {
 protected:
  // True means the task ended before StepUntil gave up. A failed task also counts as done, so
  // success shows only when Result() returns without throwing.
  template <class T>
  bool Finish(const engine::Task<T>& task) {
    return player.StepUntil([&] { return task.IsDone(); }, 2000, 1);
  }
  // Turns the outcome of a load into text that one EXPECT_EQ can compare. A ResourceLoadException
  // gives its bare message, other exceptions get the "other failure: " prefix, so a test pins the
  // exception type as well as the wording. The specific handler has to stand first because
  // handlers are tried in order.
  template <class T>
  std::string Failure(const engine::Task<T>& task) {
    EXPECT_TRUE(Finish(task));
    try {
      task.Result();
    } catch (const ResourceLoadException& e) {
      return e.what();
    } catch (const std::exception& e) {
      return std::string("other failure: ") + e.what();
    }
    return "(no failure)";
  }
  // Writes a PNG of one flat opaque colour. The width is widened before the multiplication so that
  // the product is not computed in int, and the temporary stream closes at the end of its
  // statement, so the file is complete when this returns.
  void WritePng(const std::string& path, int w, int h) {
    std::vector<engine::Color32> pixels(static_cast<size_t>(w) * h, engine::Color32(10, 20, 30, 255));
    auto png = engine::EncodePng(pixels.data(), w, h);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
  }

  fixtures::TempFolder dir;
  engine::HeadlessPlayer player;
  test::WebQueue queue;
  ResourceService service;
};

TEST_F(ResourceServiceTest, PngFilesLoadAsTexturesOrMippedCopies) {
  WritePng(dir.File("a_result.png"), 16, 8);
  auto plain = service.RawLoad(Url(dir.File("a_result.png")), PNG::Default());
  ASSERT_TRUE(Finish(plain));
  EXPECT_EQ(plain.Result()->width(), 16);
  EXPECT_FALSE(plain.Result()->isReadable());
  EXPECT_EQ(plain.Result()->mipmapCount(), 1);
  // Further frames give the finished request time to be released before the texture is checked.
  player.StepFrames(2);
  EXPECT_FALSE(plain.Result()->IsDestroyed()) << "the caller keeps the texture after the request is released";

  PNG readableCopy;
  readableCopy.nonReadable = false;
  readableCopy.makeMipmappedCopy = true;
  auto copy = service.RawLoad(Url("file://" + dir.File("a_result.png")), readableCopy);
  ASSERT_TRUE(Finish(copy));
  EXPECT_TRUE(copy.Result()->isReadable());
  // 16 × 8 halves to 8 × 4, 4 × 2, 2 × 1 and 1 × 1, which makes five levels with the full size.
  EXPECT_EQ(copy.Result()->mipmapCount(), 5);
  EXPECT_EQ(copy.Result()->GetPixel(3, 3), engine::Color(engine::Color32(10, 20, 30, 255)));

  // One address has no file and the other has a file that does not decode. Both end in the same
  // message, made of the address, the descriptor and the result type.
  std::ofstream(dir.File("text.png")) << "not an image";
  for (const std::string& bad : {dir.File("missing.png"), dir.File("text.png")}) {
    EXPECT_EQ(Failure(service.RawLoad(Url(bad), PNG::Default())), "Resource load Failed !! [" + bad + "] [PNG] [Texture2D]");
  }
}

TEST_F(ResourceServiceTest, PngImagesDownloadOverHttpsOnceWithoutRepeats) {
  tools::testing::TestServer server;
  WritePng(dir.File("t.png"), 4, 4);
  std::ifstream in(dir.File("t.png"), std::ios::binary);
  // The server answers /thumbnail/t.png from files/thumbnail/t.png under its root, so the image is
  // copied there before the request.
  tools::testing::WriteFile(server.root() / "files/thumbnail/t.png",
                            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));

  auto texture = service.RawLoad(Url(server.Url("/thumbnail/t.png")), PNG::Default());
  ASSERT_TRUE(Finish(texture));
  EXPECT_EQ(texture.Result()->width(), 4);
  EXPECT_EQ(Failure(service.RawLoad(Url(server.Url("/thumbnail/missing.png")), PNG::Default())),
            "Resource load Failed !! [" + server.Url("/thumbnail/missing.png") + "] [PNG] [Texture2D]");
  // Failure() has already waited for the task to end, so a repeat made within the load would be in
  // this count.
  EXPECT_EQ(server.server().CountFor("/thumbnail/missing.png"), 1) << "a failed image is not asked for again";
}

TEST_F(ResourceServiceTest, WebPLoadsPassThePluginsResultAndFailure) {
  const auto region = fixtures::RegionBands(20, 10, {0, 7});
  fixtures::WriteWebP(dir.File("r_region"), region, 20, 10, true);
  WEBP stencil;
  // The descriptor states the size of the stored image, 20 × 10; the last part of this test shows
  // that a differing height fails.
  stencil.width = 20;
  stencil.height = 10;
  auto texture = service.RawLoad(Url(dir.File("r_region")), stencil);
  ASSERT_TRUE(Finish(texture));
  EXPECT_EQ(texture.Result()->width(), 20);
  auto data = service.RawLoadData(Url(dir.File("r_region")), stencil);
  ASSERT_TRUE(Finish(data));
  // Four bytes for each pixel: 20 × 10 × 4 = 800.
  EXPECT_EQ(data.Result()->bytes.size(), 20u * 10 * 4);

  // The default descriptor's 0 × 0 gives an empty array and writes nothing.
  auto empty = service.RawLoadData(Url(dir.File("r_region")), WEBP::Default());
  ASSERT_TRUE(Finish(empty));
  EXPECT_TRUE(empty.Result()->bytes.empty());

  // One row more than the 10 stored is enough to fail. The error arrives as "other failure", so
  // callers that catch only ResourceLoadException, as PNG and PDF failures throw, would miss it.
  WEBP wrong = stencil;
  wrong.height = 11;
  EXPECT_EQ(Failure(service.RawLoadData(Url(dir.File("r_region")), wrong)), "other failure: Failed to load WebP on java side !");
  EXPECT_EQ(Failure(service.RawLoad(Url(dir.File("missing")), stencil)), "other failure: Failed to load WebP on java side !");
}

TEST_F(ResourceServiceTest, PdfLoadsRunOneAtATime) {
  fixtures::WriteOutlinePdf(dir.File("o_origin"), 300, 300);
  PDF whole;
  whole.width = 600;
  whole.height = 600;
  PDF small = whole;
  small.width = small.height = 200;
  // Both loads are requested before a frame is stepped, so the second has to wait for the first
  // one's turn.
  auto first = service.RawLoad(Url(dir.File("o_origin")), whole);
  auto second = service.RawLoad(Url(dir.File("o_origin")), small);
  EXPECT_TRUE(service.pdfLoading());
  // Waits for the first task alone. Finishing both here would hide whether the second was still
  // pending when the first ended.
  ASSERT_TRUE(player.StepUntil([&] { return first.IsDone(); }, 2000, 1));
  EXPECT_FALSE(second.IsDone());
  // Read while the 600-pixel load is the latest to have finished, because the helper is shared and
  // the second load could change the value.
  EXPECT_EQ(plugin::PDFRenderHelper::Get().lastTileSize(), 512);
  ASSERT_TRUE(Finish(second));
  // The widths come from the descriptors, 600 and 200, and not from the 300 × 300 page.
  EXPECT_EQ(first.Result()->width(), 600);
  EXPECT_EQ(second.Result()->width(), 200);
  EXPECT_FALSE(service.pdfLoading());

  // Tile mode fills the descriptor's own texture.
  PDF tileMode = whole;
  auto tile = engine::Texture2D::Create(64, 64);
  tileMode.tileTexture = tile;
  tileMode.offset = {-100, -100};
  auto tiled = service.RawLoad(Url(dir.File("o_origin")), tileMode);
  ASSERT_TRUE(Finish(tiled));
  // Compares the pointers: the caller gets back the texture it passed in, not a new one of the
  // same size.
  EXPECT_EQ(tiled.Result(), tile);
}

TEST_F(ResourceServiceTest, FailedPdfLoadsAreReportedAndReleaseTheTurn) {
  fixtures::WriteOutlinePdf(dir.File("o_origin"), 100, 100);
  PDF tileMode;
  tileMode.width = tileMode.height = 256;
  tileMode.tileTexture = engine::RenderTexture::Create(32, 32);  // not a plain 2D texture
  // The capture has to exist before the loads start. The exception names only the address and
  // types, while the cause goes to the log.
  engine::LogCapture log;
  const std::string address = dir.File("o_origin");
  EXPECT_EQ(Failure(service.RawLoad(Url(address), tileMode)), "Resource load Failed !! [" + address + "] [PDF] [Texture2D]");
  EXPECT_TRUE(log.Contains("not a plain 2D texture"));
  // A failure must give up the turn just as a success does, or later PDF loads would keep waiting.
  EXPECT_FALSE(service.pdfLoading());

  PDF whole;
  whole.width = whole.height = 256;
  EXPECT_EQ(Failure(service.RawLoad(Url(dir.File("missing")), whole)),
            "Resource load Failed !! [" + dir.File("missing") + "] [PDF] [Texture2D]");
  EXPECT_TRUE(log.Contains("Failed to load pdf on java side !"));
  // After two failures in a row a valid load still gets its turn and completes.
  auto next = service.RawLoad(Url(address), whole);
  ASSERT_TRUE(Finish(next));
  EXPECT_EQ(next.Result()->width(), 256);
}

// The table maps a full address to a resource name, and the lookup compares the address exactly.
// Only two files are written here, one of them unreadable as an image, so each expected miss has
// its own cause: scheme, letter case, unknown address, bad content or no file.
TEST(TexturePrestore, ExactHttpsAddressesOfTheShippedThumbnails) {
  fixtures::TempFolder dir;
  std::filesystem::create_directories(dir.path() / "Prestore");
  std::vector<engine::Color32> pixels(4, engine::Color32(1, 2, 3, 255));
  auto png = engine::EncodePng(pixels.data(), 2, 2);
  std::ofstream(dir.path() / "Prestore" / "banner-1.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
  std::ofstream(dir.path() / "Prestore" / "a7c44d00716b47b8f353eddec25fb954f16097b3.png") << "not an image";
  engine::Resources::Get().SetRoot(dir.path());
  // Resources are shared by the whole process, so anything cached from an earlier root is dropped
  // before the lookups.
  engine::Resources::Get().ClearCache();
  TexturePrestoreService::RegisterTextureResources();

  TexturePrestoreService service;
  service.Init(std::any());
  EXPECT_TRUE(service.initTask().IsDone());
  // Init() alone leaves the table empty; the addresses contain the host, so they exist only after
  // FillTable() is given one.
  EXPECT_TRUE(service.table().empty());
  service.FillTable("cdn.test:8443");
  EXPECT_EQ(service.table().size(), 9u);
  const std::string base = "https://cdn.test:8443/thumbnail/";
  // Found through banner-1.png, the one valid image in the folder, although the address does not
  // contain that name.
  EXPECT_TRUE(service.GetPrestoreTexture(base + "e8401d0c030f340788a649c6f7f029efa2b363c6.jpg"));
  EXPECT_FALSE(service.GetPrestoreTexture("http://cdn.test:8443/thumbnail/e8401d0c030f340788a649c6f7f029efa2b363c6.jpg"));
  EXPECT_FALSE(service.GetPrestoreTexture(base + "E8401D0C030F340788A649C6F7F029EFA2B363C6.jpg"));
  // A resource name is not an address: banner-1 exists as a file but is not a key in the table.
  EXPECT_FALSE(service.GetPrestoreTexture(base + "banner-1.jpg"));
  // In the table, but the resource is not a texture, or is missing.
  EXPECT_FALSE(service.GetPrestoreTexture(base + "a7c44d00716b47b8f353eddec25fb954f16097b3.jpg"));
  EXPECT_FALSE(service.GetPrestoreTexture(base + "781f4d3e0bdcdb43b4b6c91e42a76bbbe906eae1.jpg"));
  // Keeps textures from this temporary folder out of later tests.
  engine::Resources::Get().ClearCache();
}

}  // namespace
}  // namespace data
