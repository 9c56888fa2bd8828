#include "app/ScriptRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/placeholders/ResolutionService.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/InterfaceRenderer.h"

namespace app {

float DesignScale() {
  const core::ResolutionPolicy design;
  const auto& d = engine::Device::Get();
  return std::min(static_cast<float>(d.screenWidth) / design.designWidth,
                  static_cast<float>(d.screenHeight) / design.designHeight);
}

int RunScriptHeadless(engine::HeadlessPlayer& player, engine::InputScript& script,
                      const engine::FrontEndOptions& options) {
  using Clock = std::chrono::steady_clock;
  const auto frameTime =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(player.options().frameDelta));
  const auto start = Clock::now();
  int ran = 0;
  while (!script.finished() && (options.frames < 0 || ran < options.frames) && !engine::QuitRequested()) {
    // Paced as the headless front end is, so what waits on real time (the network) gets its time.
    if (options.paced) std::this_thread::sleep_until(start + frameTime * ran);
    player.Step();
    ++ran;
  }
  engine::Log("Ran " + std::to_string(ran) + " frames headless with the input script");
  int code = 0;
  if (script.failed()) {
    std::fprintf(stderr, "brindlemere: %s\n", script.error().c_str());
    code = 1;
  } else if (!script.finished() && !engine::QuitRequested()) {
    std::fprintf(stderr, "brindlemere: the input script had not finished after %d frames\n", ran);
    code = 1;
  }
  if (!options.screenshot.empty()) {
    engine::InterfaceRenderer::Current().DrawScreenNow();
    if (!engine::SaveScreenshot(options.screenshot)) code = 1;
  }
  return code;
}

}  // namespace app
