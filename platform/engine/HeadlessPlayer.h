#pragma once
// Runs the engine without a window: it owns the frame loop, the preferences
// and the worker pool, lays the installation's content out for the resource,
// asset and localisation modules, and steps frames with a fixed delta. Every
// test drives time through one of these; the app's headless mode and the
// window front end use it too.
//
// Teardown: DestroyScene ends every object with its callbacks while whatever
// they reference still exists; the destructor then saves the preferences,
// shuts the web backend, finishes the workers' queued work and ends the loop.

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Prefs.h"

namespace engine {

struct PlayerOptions {
  // The save, cache and preferences root. Empty: preferences in memory, nothing written.
  std::filesystem::path dataDir;
  // The installation's content: resources/, assets/, streaming/, data/.
  std::filesystem::path contentDir = BRINDLEMERE_DEFAULT_CONTENT_DIR;
  double frameDelta = 1.0 / 60.0;
  int screenWidth = 540;
  int screenHeight = 960;
};

class HeadlessPlayer {
 public:
  explicit HeadlessPlayer(PlayerOptions options = {});
  ~HeadlessPlayer();
  HeadlessPlayer(const HeadlessPlayer&) = delete;
  HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

  FrameLoop& loop() { return *loop_; }
  Scene& scene() { return loop_->scene(); }
  Prefs& prefs() { return *prefs_; }
  const PlayerOptions& options() const { return options_; }

  void Step() { Step(options_.frameDelta); }
  void Step(double dt);
  void StepFrames(int frames);
  // Steps until `done` is true or `maxFrames` ran, sleeping between frames
  // (for work that waits on real time: the network). Returns `done()`.
  bool StepUntil(const std::function<bool()>& done, int maxFrames, int sleepMsPerFrame = 0);

  // Destroys every object of the scene now, each with its OnDisable and
  // OnDestroy, and stops the routines; the scene stays, empty.
  void DestroyScene();

  // The application goes to the background (true) or comes back (false).
  void Pause(bool paused);
  int64_t frameCount() const { return loop_->time().frameCount; }

 private:
  PlayerOptions options_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<class WorkerPool> workers_;
  std::unique_ptr<FrameLoop> loop_;
};

}  // namespace engine
