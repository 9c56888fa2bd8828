// Image addresses and the image service's disk copies; the offline lists.

#include <gtest/gtest.h>

#include "core/Framework.h"
#include "core/ServiceProvider.h"
#include "data/images/ImageService.h"
#include "data/offline/OfflineController.h"
#include "data/records/formats/NrbfCollections.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "tests/data/PictureDataFixture.h"
#include "tests/data/WebQueueFixture.h"
#include "tests/tools/TestServer.h"

namespace data {
namespace {

namespace fs = std::filesystem;

// Runs the image service against a local test server and a cache folder, then checks the lists the
// offline controller hands out in place of server data. Image loads advance frame by frame: a test
// takes a texture handler, and the fixture keeps calling the service's loop until the handler's
// task is done. The offline tests work on process-wide state (preferences, controller, service
// provider), so their fixture resets it around each test. Address hashes link the two halves,
// because the image cache's registry lists its pictures by hash.
TEST(AddressHash, NamesTheImageCacheFiles) {
  const std::pair<const char*, int32_t> vectors[] = {
      {"", 371857150},      {"a", 372029373},          {"abc", 1099313834},
      {"abcd", -1664220650}, {"hello", -327419862}, {"https://127.0.0.1:8443/thumbnail/a.jpg", 1591992725}};
  for (auto [text, hash] : vectors) EXPECT_EQ(Url::AddressHash(text), hash) << text;
  EXPECT_EQ(LocalUrl("/x").address(), "file:///x");
}

class ImageServiceTest : public test::PictureDataTest {
 protected:
  ImageServiceTest() { images.InitWithCacheRoot(files->cacheRoot(), queue.web); }
  // Steps frames with the service's per-frame loop until `task` is done.
  bool Pump(const engine::Task<>& task) {
    // The service's loop runs inside the condition, so each check also moves the downloads on. The
    // result is false when the step budget runs out first, which is why callers assert on it.
    return player.StepUntil([&] {
      images.ServiceLoop();
      return task.IsDone();
    }, 2000, 1);
  }
  // Declared before the service, so the service is destroyed first, while the queue it was given
  // still exists.
  test::WebQueue queue;
  ImageService images;
};

TEST_F(ImageServiceTest, DownloadsOnceThenReadsTheDiskCopy) {
  tools::testing::TestServer server;
  std::vector<engine::Color32> pixels(16, engine::Color32(200, 10, 10, 255));
  auto png = engine::EncodePng(pixels.data(), 4, 4);
  tools::testing::WriteFile(server.root() / "files/thumbnail/t.png", std::string(png.begin(), png.end()));
  const std::string address = server.Url("/thumbnail/t.png");

  auto first = std::make_shared<RemoteUrl>(address);
  auto& info = images.LoadTexture(first, true);
  // LoadTexture alone starts no load, so the task of an unreferenced entry already counts as done.
  // The load to wait for belongs to the handler taken below.
  EXPECT_TRUE(info.loadTask().IsDone());  // nothing referenced yet
  // The same address object gives back the same entry, even with the other flag value.
  EXPECT_EQ(&images.LoadTexture(first, false), &info);
  auto handle = info.GetTextureHandler();
  ASSERT_TRUE(Pump(handle.loadTask()));
  ASSERT_TRUE(handle.texture());
  EXPECT_EQ(handle.texture()->width(), 4);
  // The texture can be ready before its disk copy is registered, so frames go on until HasCache
  // agrees. Looking for the file straight away could fail.
  player.StepUntil([&] {
    images.ServiceLoop();
    return images.HasCache(first->hashCode());
  }, 500, 2);
  // The file name is the hash code in decimal, with its minus sign if it has one, plus the
  // extension.
  EXPECT_TRUE(fs::exists(files->cacheRoot() + "/images/" + std::to_string(first->hashCode()) + ".png"));
  handle.Dispose();
  handle.Dispose();  // a second release does nothing
  EXPECT_EQ(server.server().CountFor("/thumbnail/t.png"), 1);

  // Another address object of the same text is its own entry, and it finds the disk copy.
  auto second = std::make_shared<RemoteUrl>(address);
  auto handle2 = images.LoadTexture(second, true).GetTextureHandler();
  ASSERT_TRUE(Pump(handle2.loadTask()));
  EXPECT_TRUE(handle2.texture());
  EXPECT_EQ(server.server().CountFor("/thumbnail/t.png"), 1);
  // The entry has had no handler taken from it, so there is no reference to give back and Unref
  // throws.
  EXPECT_THROW(images.LoadTexture(std::make_shared<RemoteUrl>("x"), true).Unref(), core::MismatchedDereferenceException);
}

TEST_F(ImageServiceTest, DownloadsWaitOnTheImageLevelAndRepeatUntilTheImageArrives) {
  tools::testing::TestServer server;
  std::vector<engine::Color32> pixels(4, engine::Color32(10, 200, 10, 255));
  auto png = engine::EncodePng(pixels.data(), 2, 2);
  tools::testing::WriteFile(server.root() / "files/thumbnail/r.png", std::string(png.begin(), png.end()));
  // The scripted answers are used up in order, and after them the server falls back to the file
  // written above.
  server.server().Script("/thumbnail/r.png", {{.status = 503}, {.status = 200, .delayMs = 6000, .body = "late"}, {.status = 502}});

  auto url = std::make_shared<RemoteUrl>(server.Url("/thumbnail/r.png"));
  auto handle = images.LoadTexture(url, true).GetTextureHandler();
  images.ServiceLoop();
  EXPECT_EQ(queue.web->pending(4), 1u);  // the image level, not the package's
  // Two server errors and one answer slower than the five-second limit are each asked again.
  ASSERT_TRUE(player.StepUntil([&] {
    images.ServiceLoop();
    return handle.loadTask().IsDone();
  }, 6000, 2));
  ASSERT_TRUE(handle.texture());
  EXPECT_EQ(handle.texture()->width(), 2);
  // Three scripted answers (503, the late 200, 502) plus the request that gets the real file make
  // 4.
  EXPECT_EQ(server.server().CountFor("/thumbnail/r.png"), 4);
  // The texture outlives the request's completion; it goes only when the image unloads.
  player.StepFrames(3);
  ASSERT_TRUE(handle.texture());
  handle.Dispose();
  images.ServiceLoop();
  // Asking for the entry again does not load it, so an empty texture here shows that the loop
  // after Dispose unloaded it.
  EXPECT_FALSE(images.LoadTexture(url, true).texture());
}

TEST_F(ImageServiceTest, BuiltInThumbnailsLoadFromTheAppAssetsAndFileAddressesFromServersAreRefused) {
  auto asset = std::make_shared<AssetAddressUrl>("aa_img_63ca1addba02b2de5c638e68a995948150414a47.jpg");
  auto handle = images.LoadTexture(asset, true).GetTextureHandler();
  ASSERT_TRUE(Pump(handle.loadTask()));
  ASSERT_TRUE(handle.texture());
  EXPECT_EQ(handle.texture()->width(), 512);

  auto sneaky = std::make_shared<RemoteUrl>("file:///etc/hostname");
  auto refused = images.LoadTexture(sneaky, true).GetTextureHandler();
  // A refused address still finishes its task, just without a texture, so code that waits on the
  // handler does not hang.
  ASSERT_TRUE(Pump(refused.loadTask()));
  EXPECT_FALSE(refused.texture());
  EXPECT_FALSE(images.HasCache(sneaky->hashCode()));
}

class OfflineTest : public test::PictureDataTest {
 protected:
  OfflineTest() {
    // With the preferences wiped, the controller sees a fresh install. Values left by an earlier
    // test would otherwise decide whether it reports offline.
    engine::Prefs::Get().DeleteAll();
    OfflineController::Reset();
    OfflineController::receivedRemoteLaunchData = false;
  }
  ~OfflineTest() override {
    OfflineController::Reset();
    // The provider is global and would carry this test's services into the next one.
    core::Framework::SetServiceProvider(nullptr);
  }
};

TEST_F(OfflineTest, AFreshInstallShowsTheBuiltInPicturesAndPlaceholders) {
  core::Framework::SetServiceProvider(std::make_unique<core::ServiceProvider>());
  core::Framework::serviceProvider()->RegisterService(std::make_unique<core::LocalFileService>());
  core::Framework::GetService<core::LocalFileService>()->Init({});
  ASSERT_TRUE(OfflineController::isOffline());
  auto forYou = OfflineController::CreateLevelInfoExtendableByCatalog("For You", "painting/list");
  ASSERT_TRUE(forYou);
  ASSERT_EQ(forYou->size(), 10u);
  EXPECT_EQ((*forYou)[0]->id, "6d848512-8671-3f12-9e8a-fabc015aea3d");
  EXPECT_EQ(OfflineController::CreateLevelInfoExtendableByCatalog("Animals", "painting/list")->size(), 30u);
  EXPECT_EQ(OfflineController::CreateLevelInfoExtendableByCatalog("", "collectionpaint/list")->size(), 2u);
  EXPECT_EQ(OfflineController::CreateLevelInfoExtendableByCatalog("", "paintingdaily/list")->size(), 30u);
  // An unknown list path gives null and not an empty list, so callers must check before they use
  // the result.
  EXPECT_FALSE(OfflineController::CreateLevelInfoExtendableByCatalog("", "other/list"));
  EXPECT_EQ(OfflineController::CreateDefaultCategory().size(), 14u);

  // Each built-in picture of the list opens, with its plans and areas.
  auto model = StartModel();
  for (const auto& level : *forYou) {
    auto task = model->PrepareLevelForPlay(level);
    ASSERT_TRUE(Finish(task)) << level->id;
    EXPECT_GE(task.Result()->plans->size(), 6u) << level->id;
    EXPECT_GE(task.Result()->areas->size(), 20u) << level->id;
  }
}

TEST_F(OfflineTest, AfterAnOnlineRunTheSavedFirstPicturesWithCachedThumbnailsStandIn) {
  core::Framework::SetServiceProvider(std::make_unique<core::ServiceProvider>());
  core::Framework::serviceProvider()->RegisterService(std::make_unique<core::LocalFileService>());
  core::Framework::GetService<core::LocalFileService>()->Init({});
  OfflineController::isOffline(false);
  // Going online sticks: after false has been set, a later true does not take it back, and the
  // getter still answers false.
  OfflineController::isOffline(true);
  EXPECT_FALSE(OfflineController::isOffline());
  OfflineController::receivedRemoteLaunchData = true;
  std::vector<std::shared_ptr<LevelInfoExtendable>> page;
  for (int i = 0; i < 60; ++i) {
    auto level = std::make_shared<LevelInfoExtendable>("pic" + std::to_string(i));
    // Picture i points at i.jpg, so a hash in the registry picks out exactly one of the 60.
    level->thumbnailImageAddress = "https://127.0.0.1/thumbnail/" + std::to_string(i) + ".jpg";
    page.push_back(level);
  }
  OfflineController::SaveLevelInfoExtendableToLoacl("For You", page);
  // Only the fourth thumbnail is in the registered image service's cache.
  auto registry = NrbfCollections::WriteInt32s({Url::AddressHash("https://127.0.0.1/thumbnail/3.jpg")});
  // The folder has to exist before the registry is written, and both are in place before the image
  // service is initialised over this root.
  core::LocalFileService::CreateDirectory(files->cacheRoot() + "/images");
  // The content is the first argument and the path the second.
  core::LocalFileService::WriteAllBytes(
      std::string_view(reinterpret_cast<const char*>(registry.data()), registry.size()),
      files->cacheRoot() + "/images/registry.data");
  auto cached = std::make_unique<ImageService>();
  cached->InitWithCacheRoot(files->cacheRoot());
  core::Framework::serviceProvider()->RegisterService(std::move(cached));
  // Reset comes between saving and reading, so the list is built again from what was stored and
  // with the image service registered just above.
  OfflineController::Reset();
  auto forYou = OfflineController::CreateLevelInfoExtendableByCatalog("For You", "painting/list");
  // Of pic0 to pic59 only pic3 has its thumbnail's hash in the registry, so 60 saved pictures
  // shrink to 1.
  ASSERT_EQ(forYou->size(), 1u);
  EXPECT_EQ((*forYou)[0]->id, "pic3");
  // A saved file that does not parse is no error for the caller: the list falls back to 30
  // entries, as many as the offline lists above have.
  core::LocalFileService::WriteAllBytes("{not json", OfflineController::NewFilePath());
  OfflineController::Reset();
  EXPECT_EQ(OfflineController::CreateLevelInfoExtendableByCatalog("New", "painting/list")->size(), 30u);
}

}  // namespace
}  // namespace data
