#pragma once
// The floor frame benchmarks are measured against: the fastest of a few
// memsets of the frame buffer, in seconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace bench {

inline double MemsetSeconds(void* pixels, std::size_t bytes) {
  double best = 1e9;
  for (int i = 0; i < 20; ++i) {
    auto start = std::chrono::steady_clock::now();
    std::memset(pixels, i, bytes);
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace bench
