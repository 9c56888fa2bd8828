/*
 * Sets the server override before anything is installed, then registers the data, net, ui and game
 * services, which take no scene. The shell and the start-up object come after the player because
 * both are installed into its scene.
 */
#include "app/App.h"

#include "core/Boot.h"
#include "core/Booter.h"
#include "data/InstallData.h"
#include "game/InstallGame.h"
#include "net/launch/LaunchDataModel.h"
#include "shell/InstallShell.h"
#include "ui/InstallUi.h"

namespace app {

App::App(engine::PlayerOptions options, const std::string& server, std::shared_ptr<core::BootWebClient> webClient) {
  core::Boot::SetServerOverride(server);
  data::InstallData();
  net::InstallServices();
  ui::InstallUi();
  game::InstallGame();
  player_ = std::make_unique<engine::HeadlessPlayer>(std::move(options));
  shell::InstallShell(player_->scene());
  core::InstallBooter(player_->scene(), std::move(webClient));
}

App::~App() {
  player_->DestroyScene();
  core::Boot::Shutdown();
  player_.reset();
}

}  // namespace app
