// One run of the app as main makes it (app::App): booted to the end of the
// start-up, torn down in order, and booted again in the same process, where
// a service, hook or handle left over from the first run would be reached by
// the second. Run under AddressSanitizer in CI.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/App.h"
#include "core/Boot.h"
#include "core/Booter.h"
#include "core/Framework.h"
#include "data/offline/OfflineController.h"
#include "data/records/LevelInfoExtendable.h"
#include "data/thumbnails/ThumbnailImageCacheService.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorkerPool.h"

namespace {

constexpr const char* kBuiltInThumbnail = "aa_img_63ca1addba02b2de5c638e68a995948150414a47.jpg";

class AppRun : public ::testing::Test {
 protected:
  AppRun() {
    std::random_device rd;
    options.dataDir = std::filesystem::temp_directory_path() / ("brindlemere-app-" + std::to_string(rd()));
    options.contentDir = BRINDLEMERE_CONTENT_DIR;
  }
  ~AppRun() override {
    std::error_code ec;
    std::filesystem::remove_all(options.dataDir, ec);
  }
  static bool Started(app::App& app) {
    return app.player().StepUntil([] { return core::Boot::complete().IsDone(); }, 1200, 1);
  }
  static data::ThumbnailImageCacheService* Cache() {
    return dynamic_cast<data::ThumbnailImageCacheService*>(
        core::Framework::GetService<core::ThumbnailImageCacheService>());
  }

  engine::PlayerOptions options;
};

TEST_F(AppRun, BootsTearsDownInOrderAndBootsAgainInOneProcess) {
  // A record that outlives a run, as the offline lists and their placeholder do.
  data::LevelInfoExtendable level("built-in");
  level.thumbnailImageAddress = kBuiltInThumbnail;
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run + 1));
    {
      app::App app(options, "", nullptr);
      ASSERT_TRUE(Started(app));
      ASSERT_TRUE(core::Booter::Instance());
      auto* cache = Cache();
      ASSERT_TRUE(cache);
      EXPECT_TRUE(engine::WorkerPool::Current());
      // The record's handle comes from this run's cache, never the last one's.
      auto handle = level.thumbnailImage(*cache);
      ASSERT_TRUE(handle);
      EXPECT_EQ(handle.get(), &cache->LoadThumbnail(std::make_shared<data::AssetAddressUrl>(kBuiltInThumbnail)));
      // Shown while the run ends: its load is in flight through the teardown.
      handle->Ref();
      app.player().StepFrames(30);
    }
    // Nothing of the run is left to reach.
    EXPECT_FALSE(core::Framework::serviceProvider());
    EXPECT_FALSE(core::Booter::Instance());
    EXPECT_FALSE(engine::WorkerPool::Current());
    EXPECT_FALSE(data::OfflineController::HasCachedImage(data::Url::AddressHash(kBuiltInThumbnail)));
    data::ThumbnailImageCacheService* none = nullptr;
    EXPECT_EQ(none, Cache());
    EXPECT_EQ(&engine::Logger::Get().Handler(), &engine::Logger::Get().DefaultHandler())
        << "the start-up's log handler went with the run";
    // The record's handle expired with the cache: the next source asked is asked anew.
    struct Counting : data::IThumbnailSource {
      int asked = 0;
      std::shared_ptr<data::ThumbnailImage> ThumbnailFor(const data::ThumbnailRequest&) override {
        ++asked;
        return nullptr;
      }
    } counting;
    EXPECT_FALSE(level.thumbnailImage(counting));
    EXPECT_EQ(counting.asked, 1);
  }
}

}  // namespace
