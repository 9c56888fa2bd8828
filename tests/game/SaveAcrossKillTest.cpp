// Saves survive a killed app: the real app binary colours a built-in picture from an input script and is
// killed with SIGKILL at random moments, again and again on one data folder. After every kill, every fill
// the app had reported saved is on disk, in its order, and no stored file is unreadable.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "core/placeholders/ResolutionService.h"
#include "platform/engine/Device.h"
#include "core/LocalFileService.h"
#include "data/records/formats/MessagePackSerializer.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "tests/game/PlaySupport.h"

namespace {

using namespace playtest;

constexpr int kKills = 50;
constexpr const char* kSavedLine = "Progress saved [";

std::vector<int32_t> ParseIds(const std::string& text) {
  std::vector<int32_t> ids;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ','))
    if (!part.empty()) ids.push_back(std::stoi(part));
  return ids;
}

// The fills of the last "Progress saved" line of a log, or none.
std::optional<std::vector<int32_t>> LastReportedSave(const fs::path& log) {
  std::ifstream in(log);
  std::string line;
  std::optional<std::vector<int32_t>> last;
  while (std::getline(in, line)) {
    auto at = line.find(kSavedLine);
    if (at == std::string::npos) continue;
    auto colon = line.find(": ", at);
    if (colon == std::string::npos) continue;
    // A line cut short by the kill is not a report.
    std::string ids = line.substr(colon + 2);
    while (!ids.empty() && (ids.back() == '\r' || ids.back() == ' ')) ids.pop_back();
    last = ParseIds(ids);
  }
  return last;
}

std::optional<fs::path> FindFile(const fs::path& root, const std::string& name) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->path().filename() == name) return it->path();
  return std::nullopt;
}

class SaveAcrossKill : public PlayTest {
 protected:
  // A script that waits for the picture and taps the centre of every area, plan by plan.
  fs::path WriteScript() {
    nlohmann::json steps = nlohmann::json::array();
    steps.push_back({{"step", "wait"}, {"until", "game-started"}, {"timeout", 60}});
    // Screen pixels per design unit, as the app scales its scripts.
    const core::ResolutionPolicy design;
    const auto& device = engine::Device::Get();
    const float scale = std::min(device.screenWidth / design.designWidth, device.screenHeight / design.designHeight);
    for (auto& plan : controller->plans())
      for (int32_t id : *plan->info->indices) {
        engine::Vector2 p = ScreenOf(CentreOf(*controller->areas().at(id))) / scale;
        steps.push_back({{"step", "tap"}, {"at", {p.x, p.y}}});
      }
    steps.push_back({{"step", "wait"}, {"seconds", 3}});
    fs::path file = dataDir.parent_path() / (dataDir.filename().string() + "-script.json");
    std::ofstream(file) << steps.dump();
    return file;
  }
};

TEST_F(SaveAcrossKill, EveryFillReportedSavedComesBackInOrderAfterEachOf50Kills) {
  const std::string id = BuiltInId(1);
  // Lay the page out once in this process (its own data folder) to know where each area is on screen.
  ASSERT_TRUE(Start(id));
  const fs::path script = WriteScript();
  const int total = controller->operationRecord()->availableOperations();
  Stop();
  std::error_code ec;
  fs::remove_all(dataDir, ec);
  const fs::path appData = dataDir.string() + "-app";
  const fs::path app = fs::path(BRINDLEMERE_BINARY_DIR) / "app" / "brindlemere";
  ASSERT_TRUE(fs::exists(app)) << app;

  std::mt19937 random(20261230);
  std::uniform_int_distribution<int> waitMs(400, 5000);
  std::vector<int32_t> everSaved;
  int reports = 0;
  for (int round = 0; round < kKills; ++round) {
    const fs::path log = appData.string() + "-run.log";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      execl(app.c_str(), app.c_str(), "--headless", "--data-dir", appData.c_str(), "--open-picture", id.c_str(),
            "--input-script", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    auto reported = LastReportedSave(log);
    auto file = FindFile(appData, id + ".data");
    if (reported) {
      ++reports;
      ASSERT_TRUE(file) << "round " << round << ": a save was reported but there is no progress file";
    }
    if (!file) continue;
    auto bytes = core::LocalFileService::ReadAllBytes(file->string());
    ASSERT_TRUE(bytes) << "round " << round;
    std::shared_ptr<data::LevelProgressExtendable> stored;
    try {
      stored = data::MessagePackSerializer::Deserialize<std::shared_ptr<data::LevelProgressExtendable>>(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    } catch (const std::exception& e) {
      FAIL() << "round " << round << ": the progress file is unreadable: " << e.what();
    }
    ASSERT_TRUE(stored);
    std::vector<int32_t> onDisk = stored->previousOperation ? *stored->previousOperation : std::vector<int32_t>{};
    // What any run reported saved stays saved: the disk holds at least that, in that order.
    ASSERT_GE(onDisk.size(), everSaved.size()) << "round " << round;
    EXPECT_TRUE(std::equal(everSaved.begin(), everSaved.end(), onDisk.begin())) << "round " << round;
    if (reported) {
      ASSERT_GE(onDisk.size(), reported->size()) << "round " << round;
      EXPECT_TRUE(std::equal(reported->begin(), reported->end(), onDisk.begin())) << "round " << round;
    }
    everSaved = onDisk;
    EXPECT_LE(static_cast<int>(onDisk.size()), total);
    if (auto thumb = FindFile(appData, id + "_thumbnail.png")) {
      auto png = core::LocalFileService::ReadAllBytes(thumb->string());
      ASSERT_TRUE(png) << "round " << round;
      EXPECT_TRUE(engine::DecodeImage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(png->data()),
                                                               png->size())))
          << "round " << round << ": the thumbnail is unreadable";
    }
  }
  EXPECT_GE(reports, 10) << "runs lived long enough to save";
  EXPECT_GT(everSaved.size(), 0u);
  fs::remove_all(appData, ec);
  fs::remove(script, ec);
  fs::remove(appData.string() + "-run.log", ec);
}

}  // namespace
