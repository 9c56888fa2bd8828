#pragma once
// Stand-in for the native plugin bridge until it lands: the few calls the
// start-up and the utilities make, doing the least (device facts from the
// engine layer, the rest recorded). The bridge replaces this class.

#include <string>

#include "platform/engine/Device.h"

namespace core {

class JavaUtil {
 public:
  static void Init() { initialised = true; }
  static void HideSplash() { splashHidden = true; }
  static std::string GetVersion() { return engine::Device::Get().version; }
  // No plugin: no region of its own, so callers fall back to the language.
  static std::string GetRegionCodeEx() { return ""; }
  static std::string GetCarrierNetworkType() { return "mobile"; }

  static inline bool initialised = false;
  static inline bool splashHidden = false;
};

}  // namespace core
