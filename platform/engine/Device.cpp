/*
 * Holds the process-wide device record and the calls on it that do some work: sizing the screen,
 * noting opened URLs, reading the memory size and drawing random values. Integers, floats and
 * GUIDs come from one shared generator, so after a fixed Seed the order of these calls decides the
 * values each one gets.
 */
#include "platform/engine/Device.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"

namespace engine {

Device& Device::Get() {
  static Device device;
  return device;
}

// Assigns over the single instance, so references from Get() stay valid. The generator is replaced
// too, so call Seed after Reset.
void Device::Reset() { Get() = Device{}; }

void Device::SetScreen(int width, int height) {
  screenWidth = width > 0 ? width : 1;
  screenHeight = height > 0 ? height : 1;
  safeArea = SafeArea{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}

void Device::OpenURL(const std::string& url) {
  openedUrls.push_back(url);
  Log("Open URL: " + url);
}

int64_t Device::TotalMemoryMegabytes() const {
  std::ifstream in("/proc/meminfo");
  std::string key;
  int64_t kb = 0;
  std::string unit;
  while (in >> key >> kb >> unit) {
    if (key == "MemTotal:") return kb / 1024;
  }
  return 0;
}

int Device::RandomRange(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: (0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(random_);
}

float Device::RandomValue() {
  std::uniform_real_distribution<float> dist(0.0f, 1.0f);
  return dist(random_);
}

std::string Device::NewGuid() {
  uint64_t a = random_(), b = random_();
  // Version 4, variant 1.
  a = (a & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
  b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
  // 32 hex digits, 4 hyphens and the terminating null.
  char buf[37];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
  return buf;
}

}  // namespace engine
