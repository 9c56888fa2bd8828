/*
 * Selects which table of raster kernels is in use: scalar, SSE2 or AVX2. The first call to Active
 * or SetActive runs Choose once, which takes the highest supported level unless an environment
 * variable names another, and logs the result. Later calls share one atomic pointer.
 */
#include "platform/engine/graphics/RasterKernels.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace engine::kernels {

namespace {

bool Supported(Level level) {
  switch (level) {
    case Level::Scalar: return true;
    case Level::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Level::Avx2:
#if defined(__x86_64__) || defined(__i386__)
      // A table may report a lower level than its namespace suggests, so both are checked before
      // the processor is asked.
      return sse2::kTable.level == Level::Sse2 && avx2::kTable.level == Level::Avx2 &&
             __builtin_cpu_supports("avx2");
#else
      return false;
#endif
  }
  return false;
}

const Table* Choose() {
  const Table* best = ForLevel(Level::Avx2);
  if (!best) best = ForLevel(Level::Sse2);
  if (!best) best = &scalar::kTable;
  std::string note;
  // An empty variable counts as unset. An unknown or unsupported name keeps the automatic choice
  // and is only noted in the log.
  if (const char* forced = std::getenv("BRINDLEMERE_RASTER_LEVEL"); forced && *forced) {
    std::string_view name(forced);
    const Table* wanted = name == "scalar" ? ForLevel(Level::Scalar)
                          : name == "sse2" ? ForLevel(Level::Sse2)
                          : name == "avx2" ? ForLevel(Level::Avx2)
                                           : nullptr;
    if (wanted)
      best = wanted;
    else
      note = " (BRINDLEMERE_RASTER_LEVEL=" + std::string(name) + " is not a level this processor has)";
  }
  Log(std::string("rasteriser kernels: ") + best->name + note);
  return best;
}

std::atomic<const Table*>& Current() {
  static std::atomic<const Table*> current{Choose()};
  return current;
}

}  // namespace

const Table* ForLevel(Level level) {
  if (!Supported(level)) return nullptr;
  switch (level) {
    case Level::Scalar: return &scalar::kTable;
    case Level::Sse2: return &sse2::kTable;
    case Level::Avx2: return &avx2::kTable;
  }
  return nullptr;
}

const Table& Active() { return *Current().load(std::memory_order_relaxed); }

// On false the current table stays in use. References obtained earlier from Active keep pointing
// at the old table.
bool SetActive(Level level) {
  const Table* table = ForLevel(level);
  if (!table) return false;
  Current().store(table, std::memory_order_relaxed);
  return true;
}

}  // namespace engine::kernels
