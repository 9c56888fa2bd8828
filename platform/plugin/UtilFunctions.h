#pragma once
// The plugin's device facts, splash and vibration. Facts come from
// "device.json" in the installation's data folder, one key per fact, with a
// default for each missing key; splash and vibration are recorded and logged.
//
// Keys: "manufacturer", "carrierNetworkType", "regionCode", "onlinePreinstall"
// (bool), "gaid", "limitAdTrackingEnabled", "model", "locale", "buildId",
// "osVersion".

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace plugin {

class UtilFunctions {
 public:
  static UtilFunctions& Get();

  // Reads the device file now (the data folder of engine::Device when empty).
  void Load(const std::filesystem::path& deviceFile = {});

  std::string GetManufacturer();
  std::string GetCarrierNetworkType();
  std::string GetRegionCodeEx();
  bool IsOnlinePreinstallApp(const std::string& packageIdentifier);
  std::string GetVersion();
  std::string GetGAID();
  std::string GetLimitAdTrackingEnabled();
  std::string GetModel();
  std::string GetLocale();
  std::string GetBuildID();
  std::string GetOSVersion();

  // Logs "vibrate strength n".
  void Vibrate(int strength);
  void HideSplash();

  int vibrateCount() const { return vibrateCount_; }
  int lastVibrateStrength() const { return lastStrength_; }
  int hideSplashCount() const { return hideSplashCount_; }
  // The manufacturers whose vibration strength is 50 (a build setting).
  static const char* FiftyStrengthManufacturers();

 private:
  std::string Text(const char* key, const std::string& fallback);
  nlohmann::json facts_ = nlohmann::json::object();
  bool loaded_ = false;
  int vibrateCount_ = 0;
  int lastStrength_ = 0;
  int hideSplashCount_ = 0;
};

}  // namespace plugin
