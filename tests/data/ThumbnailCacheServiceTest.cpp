// The thumbnail atlas and the cache over it: where thumbnails land, what a
// cell holds after a copy, reference counts and cell reuse, clearing and
// rebuilding at a new scale, and images that fail or are gone.

#include <gtest/gtest.h>

#include <fstream>

#include "core/BootFactories.h"
#include "core/Exceptions.h"
#include "core/Framework.h"
#include "data/InstallData.h"
#include "data/images/ImageService.h"
#include "data/records/LevelInfoExtendable.h"
#include "data/records/LevelProgressExtendable.h"
#include "data/resources/TexturePrestoreService.h"
#include "data/thumbnails/DynamicAtlas.h"
#include "data/thumbnails/ThumbnailImageCacheService.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/ui/Sprite.h"
#include "tests/data/PictureDataFixture.h"
#include "tests/data/WebQueueFixture.h"

namespace data {
namespace {

using engine::Color32;
using engine::Graphics;

constexpr Color32 kUntouched{255, 255, 255, 0};  // the atlas is cleared to white with alpha 0

Color32 PixelAt(engine::RenderTexture& texture, int x, int y) {
  return Graphics::ReadPixels(texture)[static_cast<size_t>(y) * texture.width() + x];
}

std::shared_ptr<engine::Texture2D> Solid(int side, Color32 colour) {
  auto texture = engine::Texture2D::Create(side, side);
  texture->SetPixels32(std::vector<Color32>(static_cast<size_t>(side) * side, colour));
  return texture;
}

class ThumbnailCacheTest : public test::PictureDataTest {
 protected:
  ThumbnailCacheTest() {
    images.InitWithCacheRoot(files->cacheRoot(), queue.web);
    // Cells of 200 pixels in a 1024 atlas: 0.25 × 800, and ceil(sqrt(9 + 8 × 2)) cells rounded up to 512.
    savedWidth_ = engine::Device::Get().screenWidth;
    engine::Device::Get().screenWidth = 800;
    core::Framework::SetThumbnailRenderSpecifics(0.25f, 8);
    core::Framework::SetThumbnailScale(1);
    cache.Init(ThumbnailImageCacheService::InitParam{&images, &atlas});
  }
  ~ThumbnailCacheTest() override {
    engine::Device::Get().screenWidth = savedWidth_;
    core::Framework::SetThumbnailRenderSpecifics(0, 0);
    core::Framework::SetThumbnailScale(1);
  }

  // A small opaque image file and its address.
  std::shared_ptr<Url> ImageFile(const std::string& name, Color32 colour, int side = 16) {
    std::vector<Color32> pixels(static_cast<size_t>(side) * side, colour);
    auto png = engine::EncodePng(pixels.data(), side, side);
    auto path = std::filesystem::path(files->cacheRoot()) / (name + ".png");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    return std::make_shared<LocalUrl>(path.string());
  }
  bool Pump(const engine::Task<>& task) {
    return player.StepUntil([&] {
      images.ServiceLoop();
      return task.IsDone();
    }, 2000, 1);
  }
  // Referenced and placed.
  ThumbnailImage& Shown(const std::shared_ptr<Url>& url) {
    auto& image = cache.LoadThumbnail(url);
    image.Ref();
    EXPECT_TRUE(Pump(image.loadTask()));
    return image;
  }
  void Start(int atlasSide, int cellSide) {
    atlas.CreateTexture(atlasSide, cellSide);
    cache.InitCache();
  }

  test::WebQueue queue;
  ImageService images;
  DynamicAtlas atlas;
  ThumbnailImageCacheService cache;

 private:
  int savedWidth_ = 0;
};

TEST_F(ThumbnailCacheTest, AtlasDrawsTheReservedCornerAndCopiesIntoTheCellInsetByTwoPixels) {
  atlas.preoccupyAtlasTextureRef = engine::Sprite::Create(Solid(2, Color32(255, 0, 0, 255)));
  atlas.CreateTexture();
  auto texture = atlas.atlasTexture();
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->name, "Dynamic Atlas");
  EXPECT_EQ(texture->width(), 1024);
  EXPECT_EQ(atlas.cellSize().x, 200);
  EXPECT_EQ(PixelAt(*texture, 0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(*texture, 511, 511), Color32(255, 0, 0, 255));
  EXPECT_EQ(PixelAt(*texture, 512, 0), kUntouched);
  ASSERT_TRUE(atlas.workTexture("_downSampleXPass"));
  EXPECT_EQ(atlas.workTexture("_downSampleXPass")->height(), 512);
  EXPECT_EQ(atlas.workTexture("_sharpenRT")->width(), 200);

  const Color32 green(0, 200, 0, 255);
  AtlasUv uv = atlas.CopyTo({600, 0}, {200, 200}, Solid(64, green), {0, 0}, {1, 1});
  EXPECT_EQ(uv, (AtlasUv{602 / 1024.0f, 2 / 1024.0f, 798 / 1024.0f, 198 / 1024.0f}));
  // A flat image stays flat through resampling and sharpening, right up to the inset edge.
  EXPECT_EQ(PixelAt(*texture, 602, 2), green);
  EXPECT_EQ(PixelAt(*texture, 797, 197), green);
  EXPECT_EQ(PixelAt(*texture, 700, 100), green);
  for (auto [x, y] : {std::pair{601, 100}, {798, 100}, {700, 1}, {700, 198}, {600, 0}})
    EXPECT_EQ(PixelAt(*texture, x, y), kUntouched) << x << "," << y;

  // A source that has been destroyed reads as none: the cell turns white, nothing throws.
  auto gone = Solid(8, green);
  gone->Destroy();
  engine::GraphicsEndOfFrame();
  EXPECT_NO_THROW(atlas.CopyTo({800, 0}, {200, 200}, gone, {0, 0}, {1, 1}));
  EXPECT_EQ(PixelAt(*texture, 900, 100), Color32(255, 255, 255, 255));

  // Made again at other sizes, the old textures go.
  atlas.ReleaseTexture();
  EXPECT_FALSE(atlas.atlasTexture());
  atlas.CreateTexture(512, 128);
  EXPECT_EQ(atlas.atlasTexture()->width(), 512);
  EXPECT_EQ(atlas.workTexture("_downSampleYPass")->width(), 128);
  engine::GraphicsEndOfFrame();
  EXPECT_TRUE(texture->IsDestroyed());
}

TEST_F(ThumbnailCacheTest, ReservesTheCornerAndPlacesThumbnailsFromTheFirstFreeCell) {
  atlas.CreateTexture();
  cache.InitCache();
  // 1024 / 200 = 5 columns and rows; ceil(512 / 200) = 3 reserved in each direction.
  ASSERT_EQ(cache.columns(), 5);
  ASSERT_EQ(cache.slotCount(), 25u);
  for (int a : {0, 1, 2, 5, 6, 7, 10, 11, 12}) EXPECT_TRUE(cache.slot(a)) << a;
  for (int a : {3, 4, 8, 13, 15}) EXPECT_FALSE(cache.slot(a)) << a;

  const Color32 blue(0, 0, 255, 255);
  auto& image = Shown(ImageFile("blue", blue));
  ASSERT_TRUE(image.ready());
  EXPECT_EQ(cache.cursor(), 3);
  EXPECT_EQ(image.uv(), (AtlasUv{602 / 1024.0f, 2 / 1024.0f, 798 / 1024.0f, 198 / 1024.0f}));
  EXPECT_EQ(image.texture(), atlas.atlasTexture());
  EXPECT_EQ(PixelAt(*atlas.atlasTexture(), 700, 100), blue);

  // The next one goes one cell on, the one after that wraps to the next row past the corner.
  EXPECT_EQ(Shown(ImageFile("b", blue)).uv().xMin, 802 / 1024.0f);
  auto& third = Shown(ImageFile("c", blue));
  EXPECT_EQ(cache.cursor(), 8);
  EXPECT_EQ(third.uv().yMin, 202 / 1024.0f);
}

TEST_F(ThumbnailCacheTest, OneStatePerAddressTextAndCountedReferences) {
  Start(1024, 200);
  auto url = ImageFile("red", Color32(255, 0, 0, 255));
  auto& image = cache.LoadThumbnail(url);
  auto same = std::make_shared<LocalUrl>(url->address().substr(std::string("file://").size()));
  EXPECT_EQ(&cache.LoadThumbnail(same, {0.5f, 0.5f}, {1, 1}), &image);
  EXPECT_FALSE(image.ready());
  EXPECT_TRUE(image.loadTask().IsDone());  // nothing asked for yet
  EXPECT_THROW(image.Unref(), core::MismatchedDereferenceException);

  image.Ref();
  image.Ref();
  ASSERT_TRUE(Pump(image.loadTask()));
  ASSERT_TRUE(image.ready());
  const AtlasUv placed = image.uv();
  image.Unref();
  image.Unref();
  EXPECT_THROW(image.Unref(), core::MismatchedDereferenceException);

  // Unreferenced it keeps its cell: shown again at once, in the same place, without a load.
  EXPECT_TRUE(image.ready());
  image.Ref();
  EXPECT_TRUE(image.ready());
  EXPECT_TRUE(image.loadTask().IsDone());
  EXPECT_EQ(image.uv(), placed);
  EXPECT_EQ(cache.cursor(), 3);
}

TEST_F(ThumbnailCacheTest, ReusesUnreferencedCellsInTurnAndGivesUpWhenEveryCellIsHeld) {
  // 1024 / 512: four cells, one reserved, three to use.
  Start(1024, 512);
  const Color32 grey(90, 90, 90, 255);
  auto& a = Shown(ImageFile("a", grey));
  auto& b = Shown(ImageFile("b", grey));
  auto& c = Shown(ImageFile("c", grey));
  ASSERT_TRUE(a.ready() && b.ready() && c.ready());
  a.Unref();
  auto& d = Shown(ImageFile("d", grey));
  // From cell 3 the search wraps past the reserved cell 0 to a's cell 1.
  EXPECT_TRUE(d.ready());
  EXPECT_EQ(d.uv(), (AtlasUv{514 / 1024.0f, 2 / 1024.0f, 1022 / 1024.0f, 510 / 1024.0f}));
  EXPECT_FALSE(a.ready());

  // Now b, c and d are all held: e finds no cell and ends not shown, its waiters woken.
  auto& e = Shown(ImageFile("e", grey));
  EXPECT_FALSE(e.ready());
  EXPECT_TRUE(e.loadTask().IsDone());
  EXPECT_TRUE(b.ready() && c.ready() && d.ready());
  // Freed again, e loads on its next reference.
  e.Unref();
  c.Unref();
  e.Ref();
  ASSERT_TRUE(Pump(e.loadTask()));
  EXPECT_TRUE(e.ready());
  EXPECT_FALSE(c.ready());

  // An evicted thumbnail loads again when referenced.
  a.Ref();
  b.Unref();
  ASSERT_TRUE(Pump(a.loadTask()));
  EXPECT_TRUE(a.ready());
}

TEST_F(ThumbnailCacheTest, ClearingDuringALoadAndFailedImagesWakeTheWaitersWithoutACell) {
  Start(1024, 200);
  auto& image = cache.LoadThumbnail(ImageFile("late", Color32(0, 0, 0, 255)));
  image.Ref();
  cache.ClearCache();
  ASSERT_TRUE(Pump(image.loadTask()));
  EXPECT_FALSE(image.ready());
  for (size_t a = 0; a < cache.slotCount(); ++a) EXPECT_FALSE(cache.slot(static_cast<int>(a)));

  Start(1024, 200);
  auto missing = std::make_shared<LocalUrl>((std::filesystem::path(files->cacheRoot()) / "none.png").string());
  auto& failed = cache.LoadThumbnail(missing);
  failed.Ref();
  ASSERT_TRUE(Pump(failed.loadTask()));
  EXPECT_FALSE(failed.ready());
  EXPECT_EQ(cache.cursor(), -1);
  failed.Unref();

  // Dropping the last reference while loading gives the load up.
  auto& dropped = cache.LoadThumbnail(ImageFile("dropped", Color32(0, 0, 0, 255)));
  dropped.Ref();
  dropped.Unref();
  EXPECT_TRUE(dropped.loadTask().IsDone());
  player.StepFrames(5);
  images.ServiceLoop();
  EXPECT_FALSE(dropped.ready());
  EXPECT_EQ(cache.cursor(), -1);

  // Given up and asked for again: it loads once, into one cell.
  dropped.Ref();
  dropped.Unref();
  dropped.Ref();
  ASSERT_TRUE(Pump(dropped.loadTask()));
  player.StepFrames(3);
  EXPECT_TRUE(dropped.ready());
  EXPECT_EQ(cache.cursor(), 3);
  EXPECT_FALSE(cache.slot(4));
}

TEST_F(ThumbnailCacheTest, RebuildsAtlasAndCellsAtANewScale) {
  cache.CreateAtlasTexture();
  cache.InitCache();
  auto& image = Shown(ImageFile("kept", Color32(0, 120, 255, 255)));
  ASSERT_TRUE(image.ready());
  auto before = cache.GetTexture();
  image.Unref();

  // 0.5: cells of 0.25 × 800 × 0.5 = 100, six reserved each way, atlas 1024 (ceil(sqrt(36 + 8 × 3)) = 8 cells).
  cache.ModifyThumbnailScale(0.5f);
  EXPECT_NE(cache.GetTexture(), before);
  EXPECT_EQ(cache.cellSize(), 100);
  EXPECT_EQ(cache.columns(), 10);
  EXPECT_FALSE(image.ready());
  EXPECT_TRUE(cache.slot(5) && cache.slot(55) && !cache.slot(6));
  image.Ref();
  ASSERT_TRUE(Pump(image.loadTask()));
  ASSERT_TRUE(image.ready());
  EXPECT_EQ(image.uv().xMin, (6 * 100 + 2) / 1024.0f);
  EXPECT_EQ(PixelAt(*cache.GetTexture(), 650, 50), Color32(0, 120, 255, 255));
  engine::GraphicsEndOfFrame();
  EXPECT_TRUE(before->IsDestroyed());
}

TEST_F(ThumbnailCacheTest, ReloadingReplacesTheStateAndFreesItsCell) {
  Start(1024, 200);
  auto url = ImageFile("mine", Color32(10, 10, 10, 255));
  auto& old = Shown(url);
  ASSERT_TRUE(old.ready());
  ASSERT_TRUE(cache.slot(3));

  ImageFile("mine", Color32(250, 250, 250, 255));  // the coloured thumbnail was saved again
  auto& fresh = cache.ReloadThumbnail(url);
  EXPECT_NE(&fresh, &old);
  EXPECT_FALSE(old.ready());
  EXPECT_FALSE(cache.slot(3));
  EXPECT_NO_THROW(old.Unref());  // a replaced thumbnail ignores its holders
  EXPECT_EQ(&cache.LoadThumbnail(url), &fresh);
  fresh.Ref();
  ASSERT_TRUE(Pump(fresh.loadTask()));
  ASSERT_TRUE(fresh.ready());
  EXPECT_EQ(PixelAt(*cache.GetTexture(), static_cast<int>(fresh.uv().xMin * 1024) + 50,
                    static_cast<int>(fresh.uv().yMin * 1024) + 50),
            Color32(250, 250, 250, 255));
}

TEST_F(ThumbnailCacheTest, PictureRecordsShowTheServersThumbnailUntilPlayedThenTheirOwn) {
  Start(1024, 200);
  auto model = StartModel();  // the records' thumbnails are saved under the model's cache root
  LevelInfoExtendable level("pic-1");
  level.thumbnailImageAddress = "https://thumbs.example/thumbnail/a.jpg";
  ASSERT_TRUE(level.thumbnailImage(cache));
  EXPECT_EQ(level.thumbnailImage(cache).get(), &cache.LoadThumbnail(std::make_shared<RemoteUrl>(*level.thumbnailImageAddress)))
      << "one handle per address text";

  // Played: the user's own thumbnail file, read from the device.
  ImageFile("pic-1_thumbnail", Color32(30, 60, 90, 255));
  level.progressData = std::make_shared<LevelProgressExtendable>();
  level.progressData->percentage = 40;
  level.ValidateThumbnailImage(cache);
  auto& own = *level.thumbnailImage(cache);
  EXPECT_EQ(own.url()->address(), "file://" + files->cacheRoot() + "/pic-1_thumbnail.png");
  own.Ref();
  ASSERT_TRUE(Pump(own.loadTask()));
  EXPECT_TRUE(own.ready());
}

TEST_F(ThumbnailCacheTest, TheStartUpMakesTheRealCacheWhichKeepsAnAtlasOfItsOwn) {
  InstallData();
  auto made = core::BootFactories::Make<core::ThumbnailImageCacheService>();
  auto* real = dynamic_cast<ThumbnailImageCacheService*>(made.get());
  ASSERT_TRUE(real);
  core::DynamicAtlas sceneStandIn;
  made->Init(core::ThumbnailImageCacheService::InitParam{&images, &sceneStandIn});
  ASSERT_TRUE(real->atlas());
  made->CreateAtlasTexture();
  made->InitCache();
  EXPECT_EQ(real->GetTexture()->width(), 1024);
  auto& image = real->LoadThumbnail(ImageFile("boot", Color32(1, 2, 3, 255)));
  image.Ref();
  ASSERT_TRUE(Pump(image.loadTask()));
  EXPECT_TRUE(image.ready());
  made->ClearCache();
  made->ReleaseAtlasTexture();
  EXPECT_FALSE(real->GetTexture());
  core::BootFactories::Clear();
}

// The nine thumbnails the first library screen shows come with the app.
TEST(ShippedThumbnails, EveryPrestoredAddressFindsItsTexture) {
  engine::Resources::Get().SetRoot(std::filesystem::path(BRINDLEMERE_CONTENT_DIR) / "resources");
  engine::Resources::Get().ClearCache();
  TexturePrestoreService::RegisterTextureResources();
  TexturePrestoreService service;
  service.FillTable("127.0.0.1:8443");
  ASSERT_EQ(service.table().size(), 9u);
  for (const auto& [address, name] : service.table()) {
    auto texture = service.GetPrestoreTexture(address);
    ASSERT_TRUE(texture) << name;
    EXPECT_EQ(texture->width(), 512) << name;
  }
  engine::Resources::Get().ClearCache();
}

}  // namespace
}  // namespace data
