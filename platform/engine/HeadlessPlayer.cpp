#include "platform/engine/HeadlessPlayer.h"

#include <chrono>
#include <thread>

#include "platform/engine/Device.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/WorkerPool.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/web/WebRequest.h"

namespace engine {

HeadlessPlayer::HeadlessPlayer(PlayerOptions options) : options_(std::move(options)) {
  Device::Reset();
  Device& device = Device::Get();
  device.SetScreen(options_.screenWidth, options_.screenHeight);
  device.contentPath = options_.contentDir.string();
  device.dataPath = (options_.contentDir / "data").string();
  device.streamingAssetsPath = (options_.contentDir / "streaming").string();
  device.persistentDataPath = options_.dataDir.string();

  if (options_.dataDir.empty()) {
    prefs_ = std::make_unique<Prefs>();
  } else {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (ec) LogError("Could not create the data directory " + options_.dataDir.string() + ": " + ec.message());
    prefs_ = std::make_unique<Prefs>(options_.dataDir / "prefs.json");
  }
  Prefs::Install(prefs_.get());

  Resources::Get().SetRoot(options_.contentDir / "resources");
  Assets::Get().SetRoot(options_.contentDir / "assets");
  Localization::Get().LoadTables(options_.contentDir / "resources" / "i18n");
  Localization::Get().ChooseStartLanguage();

  workers_ = std::make_unique<WorkerPool>(WorkerPool::DefaultThreadCount());
  WorkerPool::Install(workers_.get());

  loop_ = std::make_unique<FrameLoop>();
  loop_->AddHook(FramePhase::Platform, [] { Assets::Get().Pump(); });
  loop_->AddHook(FramePhase::Finish, [this] {
    // Textures destroyed during the frame stay valid until here.
    GraphicsEndOfFrame();
    if (prefs_->dirty()) prefs_->Save();
  });
}

HeadlessPlayer::~HeadlessPlayer() {
  prefs_->Save();
  // A transfer still running at exit must not outlive the TLS library, which
  // cleans up at exit before function-local statics such as the backend.
  WebRequest::ShutdownBackend();
  // Queued work still runs (a file being saved lands); what it posts back is
  // dropped with the loop's main queue.
  workers_.reset();
  loop_.reset();
  Prefs::Install(nullptr);
}

void HeadlessPlayer::DestroyScene() { loop_->DestroyScene(); }

void HeadlessPlayer::Step(double dt) { loop_->Step(dt); }

void HeadlessPlayer::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

bool HeadlessPlayer::StepUntil(const std::function<bool()>& done, int maxFrames, int sleepMsPerFrame) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (sleepMsPerFrame > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMsPerFrame));
    Step();
  }
  return done();
}

void HeadlessPlayer::Pause(bool paused) {
  loop_->Pause(paused);
  if (paused) prefs_->Save();
}

}  // namespace engine
