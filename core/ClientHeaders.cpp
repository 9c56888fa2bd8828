/*
 * Assembles the header values from the device, the preferences and Utils, reading them anew on
 * each call and keeping nothing here. A list held by the caller therefore goes stale: its
 * timestamp stays that of the call.
 */
#include "core/ClientHeaders.h"

#include "core/Utils.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"

namespace core {

ClientHeaderList ClientHeaders() {
  const bool android = engine::Device::Get().platform == engine::RuntimePlatform::Android;
  return {
      {"x-client-version", Utils::GetPackageVersion()},
      {"x-user-taid", engine::Prefs::Get().GetString("distinctId", "")},
      {"x-client-os", android ? "Android" : "iOS"},
      {"x-client-timestamp", std::to_string(Utils::ConvertDateTime(engine::DateTime::Now()))},
      {"x-client-language", Utils::GetCountryCodeFromLanaguage()},
      {"x-client-country", Utils::GetRegionCodeEx()},
      {"x-client-zone", Utils::GetTimeZoneOffsetHours()},
  };
}

}  // namespace core
