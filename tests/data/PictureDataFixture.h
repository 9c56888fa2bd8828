#pragma once
// A fresh data folder, the app's file service and picture model over it, and
// small picture packages made on the spot with the generator's zip writer.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/LocalFileService.h"
#include "data/GamePlayModel.h"
#include "platform/engine/Device.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Resources.h"
#include "tools/make-content/PackageWriter.h"

namespace data::test {

inline constexpr const char* kTestSuffix = "0123456789abcdef";
inline constexpr const char* kSmallId = "0b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f";
inline constexpr const char* kSmallDetail =
    R"({"center":"1,120.5,300,36|2,800,310.25,36|3,1500,1600,52","plans":["1#e53935|2,3#43a047"],"indices":["#e53935:1|#43a047:2"]})";

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  auto bytes = core::LocalFileService::ReadAllBytes(path.string());
  return bytes ? *bytes : std::string();
}

class PictureDataTest : public ::testing::Test {
 protected:
  PictureDataTest() {
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("brindlemere-data-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
    engine::Device::Get().persistentDataPath = (root_ / "GameData").string();
    files = std::make_unique<core::LocalFileService>();
    files->Init({});
    engine::Assets::Get().SetRoot(std::filesystem::path(BRINDLEMERE_CONTENT_DIR) / "assets");
    savedSuffix_ = GamePlayModel::zipKeySuffix;
  }
  ~PictureDataTest() override {
    player.StepFrames(3);
    GamePlayModel::zipKeySuffix = savedSuffix_;
    engine::Device::Get().persistentDataPath.clear();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // A fresh picture model over the data folder, as after a start of the app.
  std::unique_ptr<GamePlayModel> StartModel() {
    auto model = std::make_unique<GamePlayModel>();
    model->Init(*files);
    auto load = model->CreateLoadJob()();
    EXPECT_TRUE(Finish(load));
    return model;
  }

  template <class T>
  bool Finish(const engine::Task<T>& task, int frames = 3000) {
    return player.StepUntil([&] { return task.IsDone(); }, frames, 1);
  }

  // The message of the exception a finished task failed with, or "(no failure)".
  template <class T>
  std::string FailureOf(const engine::Task<T>& task) {
    if (!Finish(task)) return "(still running)";
    try {
      task.Result();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "(no failure)";
  }

  // A package of the small three-area picture, with extra or replaced entries.
  std::string MakePackage(const std::string& id, const std::vector<tools::PackageEntry>& entries,
                          const std::string& suffix = kTestSuffix, const std::string& encryption = "aes256") {
    auto path = root_ / ("package-" + std::to_string(counter_++) + ".zip");
    tools::WritePackageZip(path, entries, tools::PackagePassword(id, suffix), encryption);
    return ReadWholeFile(path);
  }
  std::vector<tools::PackageEntry> SmallEntries(const std::string& id, const std::string& detail = kSmallDetail) {
    return {{"detail.json", detail}, {id + "_region", "region"}, {id + "_origin", "outline"}, {"b", "[]"}};
  }

  std::filesystem::path root() const { return root_; }

  engine::HeadlessPlayer player;
  std::unique_ptr<core::LocalFileService> files;

 private:
  std::filesystem::path root_;
  std::string savedSuffix_;
  int counter_ = 0;
};

}  // namespace data::test
