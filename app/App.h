#pragma once
// One run of the app, made the same way by main and by the tests: it installs
// the real services of the subsystems above the core in place of the
// start-up's stand-ins, makes the player and the start-up object (which
// starts the app at once), and its destructor takes all of it down in the
// reverse order:
//   1 the scene: the start-up object and every view, with their callbacks,
//     while the services they hold still exist;
//   2 the services, the last registered first, then the registry, the
//     configuration and the start-up's log handler (core::Boot::Shutdown);
//   3 the player: preferences saved, the web backend shut, the workers'
//     queued work finished, the frame loop ended.
// The logger itself is the process's and outlives the run. A front end made
// over player() must be destroyed before the App. Main thread only; one App
// at a time, and a new one may follow in the same process.

#include <memory>
#include <string>

#include "platform/engine/HeadlessPlayer.h"

namespace core {
class BootWebClient;
}

namespace app {

class App {
 public:
  // `server` replaces the configured content server when not empty; `webClient`
  // answers the start-up object's own requests (none: they are not sent).
  App(engine::PlayerOptions options, const std::string& server, std::shared_ptr<core::BootWebClient> webClient);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  engine::HeadlessPlayer& player() { return *player_; }

 private:
  std::unique_ptr<engine::HeadlessPlayer> player_;
};

}  // namespace app
