// The schedule service's actions and timers (a throwing callback included),
// local files under the data directory, and the packaged-file copy.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/FileManager.h"
#include "core/LocalFileService.h"
#include "core/ScheduleService.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Device.h"
#include "platform/engine/FrameLoop.h"

namespace fs = std::filesystem;

namespace {

class ScheduleTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    coretest::CoreTest::SetUp();
    // Init comes after the base set-up because it places an object named ScheduleService in the
    // player's scene.
    schedule.Init({});
  }
  core::ScheduleService schedule;
};

class FilesTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    coretest::CoreTest::SetUp();
    // The process id keeps test runs that go on side by side out of each other's folders. Clearing
    // the folder first removes whatever an earlier test or a former process with the same id left.
    root = fs::temp_directory_path() / ("brindlemere-files-" + std::to_string(::getpid()));
    fs::remove_all(root);
    engine::Device::Get().persistentDataPath = root.string();
  }
  void TearDown() override {
    coretest::CoreTest::TearDown();
    fs::remove_all(root);
  }
  fs::path root;
};

}  // namespace

TEST_F(ScheduleTest, ActionsRunEveryFrameAndTimersAtMostOncePerFrame) {
  ASSERT_NE(player->scene().Find("ScheduleService"), nullptr);
  int frames = 0, ticks = 0;
  schedule.Schedule([&] { ++frames; });
  schedule.Schedule([&] { ++ticks; }, 1.0f);
  // At about a sixtieth of a second per frame, 59 frames stay just short of the one-second
  // interval. The test then goes to 61 and not 60, so rounding in the sum cannot decide the
  // result.
  player->StepFrames(59);
  EXPECT_EQ(ticks, 0);
  player->StepFrames(2);  // about one second of frame time
  EXPECT_EQ(frames, 61);
  EXPECT_EQ(ticks, 1);
  player->Step(2.5);  // a long frame fires once, and the overshoot is dropped
  EXPECT_EQ(ticks, 2);
  // The timer restarted from zero on the long frame, so 58 frames are again too few. Had the extra
  // 1.5 seconds been carried over, it would have fired on the first of them.
  player->StepFrames(58);
  EXPECT_EQ(ticks, 2);
  player->StepFrames(3);
  EXPECT_EQ(ticks, 3);

  player->loop().time().timeScale = 0;
  player->StepFrames(120);
  EXPECT_EQ(ticks, 3) << "timers stand still while time is stopped";
  // The terms are the first 61 frames, the long one, 58 + 3 after it, and the 120 with time
  // stopped.
  EXPECT_EQ(frames, 61 + 1 + 61 + 120) << "every-frame actions still run";
}

TEST_F(ScheduleTest, AThrowingCallbackIsLoggedAndTheRestOfThePassStillRuns) {
  std::vector<std::string> trace;
  schedule.Schedule([&] {
    trace.push_back("thrower");
    throw std::runtime_error("bad action");
  });
  schedule.Schedule([&] { trace.push_back("after"); });
  // The interval is shorter than one frame, so both timers are due on every step. The trace shows
  // timers running after the actions.
  schedule.Schedule([] { throw std::runtime_error("bad timer"); }, 0.01f);
  schedule.Schedule([&] { trace.push_back("timer"); }, 0.01f);
  engine::LogCapture log;
  player->Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"thrower", "after", "timer"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "bad action"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "bad timer"));
  player->Step();
  // Three entries per frame over two frames make six, so a callback that threw stays scheduled and
  // is called again.
  EXPECT_EQ(trace.size(), 6u) << "the next frame starts again with the first action";
}

TEST_F(ScheduleTest, AnActionAddedDuringAPassRunsInThatPassAndTheHundredAndFirstIsRefused) {
  int late = 0;
  bool added = false;
  schedule.Schedule([&] {
    // Without this guard each pass would add another action.
    if (!added) {
      added = true;
      schedule.Schedule([&] { ++late; });
    }
  });
  // Invoke runs a pass directly, with no frame. The action added meanwhile is reached only because
  // the end of the list is not fixed when the pass begins.
  schedule.Invoke();
  EXPECT_EQ(late, 1);
  while (schedule.actionCount() < core::ScheduleService::kCapacity) schedule.Schedule([] {});
  EXPECT_THROW(schedule.Schedule([] {}), std::length_error);
  EXPECT_EQ(schedule.actionCount(), core::ScheduleService::kCapacity);
  // Timers have a limit of their own: the action list is already full, yet the same number of
  // timers still fits.
  for (std::size_t i = 0; i < core::ScheduleService::kCapacity; ++i) schedule.Schedule([] {}, 1.0f);
  EXPECT_THROW(schedule.Schedule([] {}, 1.0f), std::length_error);
}

TEST_F(FilesTest, RootsLiveUnderTheDataDirectoryAndFilesAreWrittenWhole) {
  core::LocalFileService files;
  files.Init({});
  // The roots are compared as plain text, so the expected base must be absolute, normalised and
  // written with forward slashes.
  std::string base = fs::absolute(root).lexically_normal().generic_string();
  EXPECT_EQ(files.localFileRoot(), base);
  EXPECT_EQ(files.saveRoot(), base + "/saved");
  EXPECT_EQ(files.cacheRoot(), base + "/cached");
  EXPECT_EQ(files.localAssetRoot(), base + "/local");
  // Nothing in the test creates this directory; it exists because the service made it.
  EXPECT_TRUE(fs::is_directory(files.saveRoot()));
  EXPECT_EQ(files.saveRoot(), files.saveRoot());

  std::string path = files.saveRoot() + "/progress.bin";
  // A missing file gives no value, while an empty file gives an empty string. Callers can tell
  // "never saved" from "saved empty".
  EXPECT_FALSE(core::LocalFileService::ReadAllBytes(path).has_value());
  core::LocalFileService::WriteAllBytes("", path);
  EXPECT_EQ(core::LocalFileService::ReadAllBytes(path), std::string());
  // The explicit length keeps the zero byte, at which a plain literal would end. The content must
  // come back as bytes, not as text.
  std::string bytes("a\0b", 3);
  core::LocalFileService::WriteAllBytes(bytes, path);
  EXPECT_EQ(core::LocalFileService::ReadAllBytes(path), bytes);
  for (auto& entry : fs::directory_iterator(files.saveRoot()))
    EXPECT_EQ(entry.path().extension(), ".bin") << "no temporary file is left behind";

  // Missing parent folders are not created; the write throws instead.
  EXPECT_THROW(core::LocalFileService::WriteAllBytes("x", files.saveRoot() + "/missing/file.bin"),
               fs::filesystem_error);
  core::LocalFileService::DeleteFile(path);
  // Deleting a file that is already gone is no error, so callers need not check first.
  EXPECT_NO_THROW(core::LocalFileService::DeleteFile(path));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FilesTest, OnlyTheLastOfTwoQuickCopiesCompletes) {
  fs::path streaming = root / "streaming";
  fs::create_directories(streaming);
  std::ofstream(streaming / "a.txt") << "first";
  std::ofstream(streaming / "b.txt") << "second";
  engine::Device::Get().streamingAssetsPath = streaming.string();
  // Source and target are sibling folders, so a file found under data can only have come from the
  // copy.
  engine::Device::Get().persistentDataPath = (root / "data").string();
  fs::create_directories(root / "data");

  auto& manager = core::FileManager::Instance();
  EXPECT_EQ(&core::FileManager::Instance(), &manager);
  std::vector<std::string> done;
  manager.CopyFileFromStreamingAsset("a.txt", [&] { done.push_back("a"); });
  // This request arrives before a frame has run and displaces the pending one: the first callback
  // never runs and a.txt is not written. A caller that needs both files has to wait for the first
  // callback before asking for the second.
  manager.CopyFileFromStreamingAsset("b.txt", "lists", [&] { done.push_back("b"); });
  player->StepFrames(3);
  EXPECT_EQ(done, (std::vector<std::string>{"b"}));
  EXPECT_FALSE(fs::exists(root / "data" / "a.txt"));
  EXPECT_EQ(engine::ReadFile(root / "data" / "lists" / "b.txt"), "second");
  EXPECT_TRUE(manager.PersistentPathExists("b.txt", "lists"));

  engine::LogCapture log;
  manager.CopyFileFromStreamingAsset("missing.txt", [&] { done.push_back("missing"); });
  player->StepFrames(2);
  // A failed copy does not run its callback; the log is the only sign of it here.
  EXPECT_EQ(done.size(), 1u);
  EXPECT_TRUE(log.Contains("[FileManager] Failed to copy file from streamingasset path."));
}
