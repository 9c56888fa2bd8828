#pragma once
// A fresh data folder, the app's file service and picture model over it, and
// small picture packages made on the spot with the generator's zip writer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/LocalFileService.h"
#include "data/GamePlayModel.h"
#include "platform/engine/Device.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Resources.h"
#include "tools/make-content/ImageCodecs.h"
#include "tools/make-content/PackageWriter.h"

namespace data::test {

inline constexpr const char* kTestSuffix = "0123456789abcdef";
inline constexpr const char* kSmallId = "0b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f";
inline constexpr const char* kSmallDetail =
    R"({"center":"1,120.5,300,36|2,800,310.25,36|3,1500,1600,52","plans":["1#e53935|2,3#43a047"],"indices":["#e53935:1|#43a047:2"]})";

// The small picture's region image and boxes on its normal (2048 x 2048) canvas: areas 1 to 3 are
// rectangles around the number centres of kSmallDetail. Made once per test program, as a region image
// of that size is slow to encode.
struct SmallPictureFiles {
  std::string region;
  std::string boxes;
};
inline const SmallPictureFiles& SmallPicture() {
  static const SmallPictureFiles files = [] {
    tools::RegionMap map;
    map.width = map.height = 2048;
    map.ids.assign(static_cast<size_t>(map.width) * map.height, 0);
    struct Rect {
      int id, minX, maxX, minY, maxY;
    };
    for (Rect r : {Rect{1, 60, 180, 250, 350}, Rect{2, 700, 900, 250, 370}, Rect{3, 1400, 1600, 1500, 1700}}) {
      tools::Area area;
      area.id = r.id;
      area.minX = r.minX, area.maxX = r.maxX, area.minY = r.minY, area.maxY = r.maxY;
      area.pixelCount = int64_t{r.maxX - r.minX + 1} * (r.maxY - r.minY + 1);
      for (int y = r.minY; y <= r.maxY; ++y)
        for (int x = r.minX; x <= r.maxX; ++x) map.ids[static_cast<size_t>(y) * map.width + x] = static_cast<uint16_t>(r.id);
      map.areas.push_back(area);
    }
    return SmallPictureFiles{tools::EncodeRegionWebP(map), tools::MakeBoxes(map)};
  }();
  return files;
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  auto bytes = core::LocalFileService::ReadAllBytes(path.string());
  return bytes ? *bytes : std::string();
}

// `entries` archived by 7-Zip (Debian's 7zip, installed by scripts/setup) with its command-line
// `switches`, as a package made by another tool; `scratch` is a new folder of the caller's.
inline std::string SevenZipArchive(const std::filesystem::path& scratch, const std::vector<tools::PackageEntry>& entries,
                                   const std::string& switches) {
  std::filesystem::create_directories(scratch / "in");
  std::string names;
  for (const auto& e : entries) {
    std::ofstream(scratch / "in" / e.name, std::ios::binary) << e.bytes;
    names += " '" + e.name + "'";
  }
  const char* tool = std::system("command -v 7zz >/dev/null 2>&1") == 0 ? "7zz" : "7z";
  const auto out = scratch / "out.zip";
  std::string command = "cd '" + (scratch / "in").string() + "' && " + tool + " a -tzip " + switches + " '" +
                        out.string() + "'" + names + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "7-Zip failed: " << command;
  return ReadWholeFile(out);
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
  // The same, zipped by 7-Zip in its AES mode: every entry AE-2, with a zero CRC.
  std::string MakeSevenZipPackage(const std::string& id, const std::vector<tools::PackageEntry>& entries,
                                  const std::string& switches = "-mem=AES256") {
    return SevenZipArchive(root_ / ("7z-" + std::to_string(counter_++)), entries,
                           switches + " -p" + tools::PackagePassword(id, kTestSuffix));
  }
  std::vector<tools::PackageEntry> SmallEntries(const std::string& id, const std::string& detail = kSmallDetail) {
    return {{"detail.json", detail}, {id + "_region", SmallPicture().region}, {id + "_origin", "outline"},
            {"b", SmallPicture().boxes}};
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
