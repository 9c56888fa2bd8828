// brindlemere: starts the engine and the app, in a window when a display is
// there, else headless. SIGTERM and SIGINT quit as closing the window does:
// the frame in progress ends and the app's teardown runs, exit code 0.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/AppOptions.h"
#include "app/ScriptRun.h"
#include "core/EngineBootWebClient.h"
#include "data/records/PictureId.h"
#include "game/controller/PictureOpener.h"
#include "platform/engine/Log.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/window/FrontEnd.h"

namespace {

// A signal can arrive in the middle of a frame, so the handler only passes on the request; the
// headless loop looks at it between frames.
extern "C" void OnQuitSignal(int) { engine::RequestQuit(); }

// The order of the locals matters: they are destroyed in reverse, so the front end goes first,
// then the script's registration, the script, and the App last.
int Run(const app::AppOptions& options, std::vector<engine::InputScriptStep> scriptSteps) {
  engine::PlayerOptions playerOptions;
  playerOptions.dataDir = options.dataDir;
  playerOptions.contentDir = options.contentDir;
  playerOptions.screenWidth = options.screenWidth;
  playerOptions.screenHeight = options.screenHeight;
  app::App app(playerOptions, options.server, std::make_shared<core::EngineBootWebClient>());
  engine::Log("Brindlemere starting; data in " + options.dataDir.string());

  game::PictureOpener* opener = nullptr;
  if (!options.openPicture.empty()) {
    // The component lives in the player's scene, so this pointer is good for as long as `app` is.
    opener = &app.player().scene().Create("PictureOpener").AddComponent<game::PictureOpener>();
    opener->pictureId = options.openPicture;
  }
  // Made after the app, so it leaves the event system before the app's teardown.
  std::unique_ptr<engine::InputScript> script;
  if (!options.inputScript.empty()) {
    script = std::make_unique<engine::InputScript>(std::move(scriptSteps), app::DesignScale());
    // Without --open-picture there is no opener, and the condition stays false.
    script->SetCondition("game-started",
                         [opener] { return opener && opener->state() == game::PictureOpener::State::Playing; });
    engine::EventSystem::Current().AddSource(*script);
  }
  // Declared after `script`, so it is destroyed before it on every return path, and the event
  // system is never left with a source that has been freed.
  struct ScriptRemoval {
    engine::InputScript* script;
    ~ScriptRemoval() {
      if (script) engine::EventSystem::Current().RemoveSource(*script);
    }
  } scriptRemoval{script.get()};

  engine::FrontEndOptions run;
  run.frames = options.frames;
  run.screenshot = options.screenshot;
  run.paced = !options.fast;

  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty does not count as a display.
  bool haveDisplay = (display && *display) || (wayland && *wayland);
  if (!options.headless && haveDisplay) {
    engine::WindowFrontEnd window(app.player());
    // When the window does not open, control leaves this block, which destroys the front end
    // before the headless run starts on the same player.
    if (window.Open()) return window.Run(run);
    engine::LogWarning("Running headless instead");
  } else if (!options.headless) {
    engine::Log("No display found: running headless");
  }
  if (script || opener)
    return app::RunHeadless(app.player(), script.get(), run, [opener]() -> std::string {
      // Only the Failed state gives a reason; the empty string in every other state lets the run
      // go on.
      return opener && opener->state() == game::PictureOpener::State::Failed ? opener->error() : "";
    });
  return engine::HeadlessFrontEnd(app.player()).Run(run);
}

}  // namespace

// Everything that can be wrong with the command line is checked before the App is made, and ends
// with exit code 2; after that the code is the one Run returns.
int main(int argc, char** argv) {
  std::string error;
  auto options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "brindlemere: %s\n%s", error.c_str(), app::UsageText());
    return 2;
  }
  if (options->showHelp) {
    std::fputs(app::UsageText(), stdout);
    return 0;
  }

  if (!options->caFile.empty()) {
    std::error_code ec;
    // The error_code overload does not throw: a path that cannot be examined is reported like one
    // that is no regular file.
    if (!std::filesystem::is_regular_file(options->caFile, ec)) {
      std::fprintf(stderr, "brindlemere: --ca-file %s is not a readable file\n", options->caFile.c_str());
      return 2;
    }
    // Set before Run, because making the App starts the app at once and its requests may follow.
    engine::WebRequest::SetExtraCaFile(options->caFile);
  }

  // Checked before anything is looked up by it.
  if (!options->openPicture.empty() && !data::IsSafePictureId(options->openPicture)) {
    // The refused text can be of any length, so at most 80 characters of it are echoed.
    std::fprintf(stderr, "brindlemere: --open-picture: \"%s\" is not a picture id (1 to 64 letters, digits, - or _)\n",
                 options->openPicture.substr(0, 80).c_str());
    return 2;
  }
  std::vector<engine::InputScriptStep> scriptSteps;
  if (!options->inputScript.empty()) {
    try {
      scriptSteps = engine::LoadInputScript(options->inputScript);
    } catch (const engine::InputScriptError& e) {
      std::fprintf(stderr, "brindlemere: --input-script: %s\n", e.what());
      return 2;
    }
  }

  std::signal(SIGTERM, OnQuitSignal);
  std::signal(SIGINT, OnQuitSignal);
  // The App is already torn down when this returns, so the message below comes after the teardown
  // and leaves the code unchanged.
  int code = Run(*options, std::move(scriptSteps));
  if (engine::QuitRequested()) std::fputs("brindlemere: quit on a signal\n", stderr);
  return code;
}
