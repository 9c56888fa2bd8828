/*
 * Runs the player one Step at a time, checking the script, the frame limit and the quit request
 * before each frame and the failure callback after it. The reason the loop ended then decides the
 * exit code, and the screenshot comes last.
 */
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

namespace {
constexpr int kFramesWithoutScript = 600;  // as the plain headless run
}

float DesignScale() {
  const core::ResolutionPolicy design;
  const auto& d = engine::Device::Get();
  // The smaller ratio wins: 540x960 gives 0.72 across and about 0.7196 down, so the scale is
  // 0.7196.
  return std::min(static_cast<float>(d.screenWidth) / design.designWidth,
                  static_cast<float>(d.screenHeight) / design.designHeight);
}

int RunHeadless(engine::HeadlessPlayer& player, engine::InputScript* script, const engine::FrontEndOptions& options,
                const std::function<std::string()>& failure) {
  using Clock = std::chrono::steady_clock;
  const auto frameTime =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(player.options().frameDelta));
  // Each frame's wake-up time is counted from here, so one slow frame does not push back all later
  // ones.
  const auto start = Clock::now();
  const int frames = options.frames >= 0 ? options.frames : script ? -1 : kFramesWithoutScript;
  int ran = 0;
  std::string failed;
  while ((!script || !script->finished()) && (frames < 0 || ran < frames) && !engine::QuitRequested()) {
    // Paced as the headless front end is, so what waits on real time (the network) gets its time.
    if (options.paced) std::this_thread::sleep_until(start + frameTime * ran);
    player.Step();
    ++ran;
    if (failure && !(failed = failure()).empty()) break;
  }
  engine::Log("Ran " + std::to_string(ran) + " frames headless");
  int code = 0;
  // The callback's reason outranks the script's own error. A script cut short by a quit request is
  // not a failure.
  if (!failed.empty()) {
    std::fprintf(stderr, "brindlemere: %s\n", failed.c_str());
    code = 1;
  } else if (script && script->failed()) {
    std::fprintf(stderr, "brindlemere: %s\n", script->error().c_str());
    code = 1;
  } else if (script && !script->finished() && !engine::QuitRequested()) {
    std::fprintf(stderr, "brindlemere: the input script had not finished after %d frames\n", ran);
    code = 1;
  }
  // Reached after a failed run as well.
  if (!options.screenshot.empty()) {
    engine::InterfaceRenderer::Current().DrawScreenNow();
    if (!engine::SaveScreenshot(options.screenshot)) code = 1;
  }
  return code;
}

}  // namespace app
