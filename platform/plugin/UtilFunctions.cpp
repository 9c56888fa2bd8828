/*
 * Answers device queries from a JSON object that the first lookup loads if Load has not run yet,
 * and counts the splash and vibration calls. Most getters go through Text, which supplies the
 * default. GetVersion takes its value from engine::Device instead of the device file.
 */
#include "platform/plugin/UtilFunctions.h"

#include <sys/utsname.h>

#include <fstream>

#include "platform/engine/Device.h"
#include "platform/engine/Log.h"

namespace plugin {

UtilFunctions& UtilFunctions::Get() {
  static UtilFunctions instance;
  return instance;
}

const char* UtilFunctions::FiftyStrengthManufacturers() { return BRINDLEMERE_VIBRATION_50_MANUFACTURERS; }

void UtilFunctions::Load(const std::filesystem::path& deviceFile) {
  // Set before reading, so a missing or malformed file is not tried again at every lookup; a
  // direct call to Load still reads it again.
  loaded_ = true;
  // Starting from an empty object keeps facts of an earlier load from surviving a failed one.
  facts_ = nlohmann::json::object();
  const auto path = deviceFile.empty() ? std::filesystem::path(engine::Device::Get().dataPath) / "device.json"
                                       : deviceFile;
  std::ifstream in(path);
  if (!in) return;  // every fact takes its default
  // The false turns exceptions off: malformed text comes back as a discarded value, which is
  // tested next.
  auto parsed = nlohmann::json::parse(in, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::LogWarning("[device] " + path.string() + " is not a JSON object; using the defaults");
    return;
  }
  facts_ = std::move(parsed);
}

std::string UtilFunctions::Text(const char* key, const std::string& fallback) {
  if (!loaded_) Load();
  auto it = facts_.find(key);
  // A value of another type counts as missing: "model" set to 12 gives the fallback.
  if (it == facts_.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

std::string UtilFunctions::GetManufacturer() { return Text("manufacturer", "Linux"); }
std::string UtilFunctions::GetCarrierNetworkType() { return Text("carrierNetworkType", "4g"); }
std::string UtilFunctions::GetRegionCodeEx() { return Text("regionCode", ""); }

// The package name is ignored, so one fact answers for any package; a value that is not a boolean
// counts as false.
bool UtilFunctions::IsOnlinePreinstallApp(const std::string&) {
  if (!loaded_) Load();
  auto it = facts_.find("onlinePreinstall");
  return it != facts_.end() && it->is_boolean() && it->get<bool>();
}

std::string UtilFunctions::GetVersion() { return engine::Device::Get().version; }
std::string UtilFunctions::GetGAID() { return Text("gaid", "00000000-0000-0000-0000-000000000000"); }
std::string UtilFunctions::GetLimitAdTrackingEnabled() { return Text("limitAdTrackingEnabled", "false"); }
std::string UtilFunctions::GetModel() { return Text("model", "Linux"); }
std::string UtilFunctions::GetLocale() { return Text("locale", "en_US"); }
std::string UtilFunctions::GetBuildID() { return Text("buildId", "linux"); }

std::string UtilFunctions::GetOSVersion() {
  utsname name{};
  // The kernel release is only the default, empty when uname fails; an "osVersion" string in the
  // device file wins.
  std::string release = uname(&name) == 0 ? name.release : "";
  return Text("osVersion", release);
}

void UtilFunctions::Vibrate(int strength) {
  ++vibrateCount_;
  lastStrength_ = strength;
  engine::Log("vibrate strength " + std::to_string(strength));
}

void UtilFunctions::HideSplash() { ++hideSplashCount_; }

}  // namespace plugin
