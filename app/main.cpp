// brindlemere: starts the engine and the app, in a window when a display is
// there, else headless.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "core/Booter.h"
#include "core/EngineBootWebClient.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Log.h"

namespace {

int RunHeadless(engine::HeadlessPlayer& player, int frames) {
  if (frames < 0) frames = 600;
  player.StepFrames(frames);
  engine::Log("Ran " + std::to_string(frames) + " frames headless");
  return 0;
}

int RunWindow(engine::HeadlessPlayer& player, int frames) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    engine::LogWarning(std::string("No window (") + SDL_GetError() + "); running headless");
    return RunHeadless(player, frames);
  }
  SDL_Window* window = SDL_CreateWindow("Brindlemere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!window || !renderer) {
    engine::LogWarning(std::string("No window (") + SDL_GetError() + "); running headless");
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return RunHeadless(player, frames);
  }
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true;
  for (int frame = 0; running && (frames < 0 || frame < frames); ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    player.Step(dt > 1.0 / 3.0 ? 1.0 / 3.0 : dt);
    SDL_SetRenderDrawColor(renderer, 0x24, 0x14, 0x30, 0xFF);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Delay(1);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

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

  engine::PlayerOptions playerOptions;
  playerOptions.dataDir = options->dataDir;
  playerOptions.contentDir = options->contentDir;
  engine::HeadlessPlayer player(playerOptions);
  core::InstallBooter(player.scene(), std::make_shared<core::EngineBootWebClient>());
  engine::Log("Brindlemere starting; data in " + options->dataDir.string());

  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool haveDisplay = (display && *display) || (wayland && *wayland);
  if (options->headless || !haveDisplay) {
    if (!options->headless) engine::Log("No display found: running headless");
    return RunHeadless(player, options->frames);
  }
  return RunWindow(player, options->frames);
}
