#pragma once
// Named timers for start-up and loading measurements. Used from the main
// thread and from workers, so the table has a lock.

#include <cstdint>
#include <string>

namespace core {

class BenchmarkService {
 public:
  // Replaces a running timer of the same name.
  static void StartTiming(const std::string& block);
  // The elapsed milliseconds, or -1 (with a warning) when no timer runs under the name.
  static int32_t EndTiming(const std::string& block);
  static void Reset();
};

}  // namespace core
