/*
 * Times named blocks with stopwatches in one process-wide map, guarded by a mutex. Ending a block
 * removes its timer, so a second end returns -1.
 */
#include "core/BenchmarkService.h"

#include <map>
#include <mutex>

#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

namespace core {

namespace {
std::mutex gate;
std::map<std::string, engine::Stopwatch>& Timers() {
  static std::map<std::string, engine::Stopwatch> timers;
  return timers;
}
}  // namespace

void BenchmarkService::StartTiming(const std::string& block) {
  std::lock_guard lock(gate);
  // Starting a name again replaces its running timer.
  Timers()[block] = engine::Stopwatch::StartNew();
}

int32_t BenchmarkService::EndTiming(const std::string& block) {
  int64_t elapsed = 0;
  {
    // The inner scope releases the lock before the result is logged.
    std::lock_guard lock(gate);
    auto it = Timers().find(block);
    if (it == Timers().end()) {
      engine::LogWarning("Unmatched end for block #" + block + "# !!");
      return -1;
    }
    it->second.Stop();
    elapsed = it->second.ElapsedMilliseconds();
    Timers().erase(it);
  }
  engine::Log("#" + block + "# finished with time : " + std::to_string(elapsed) + "ms");
  return static_cast<int32_t>(elapsed);
}

void BenchmarkService::Reset() {
  std::lock_guard lock(gate);
  Timers().clear();
}

}  // namespace core
