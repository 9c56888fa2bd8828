#pragma once
// The build's deploy configuration, read once at start-up from the resource
// "DeployConfigAsset" (JSON: {"configSet": {"release", "debug", "preview",
// "exportProject"}}). The app uses the release entry: the content server's
// address, the log switch, the attribution token and the support address.
//
// Keys and passwords never ship in the resource: they come from settings
// outside it (environment variables, see KeySettings), and any value the
// resource carries for them is ignored with a warning.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace core {

struct DeployConfig {
  std::string icon;  // the resource path of the build's icon
  std::string displayName, packageName, versionCode, versionName;
  std::string facebookKey;
  std::string ironSourceKey;
  std::string adjustKey;
  std::string precompileDefine;
  std::string keyStorePath, keyStorePassword, keyStoreAlias, keyPassword;
  std::string server;  // no trailing slash
  std::string supportEmail;  // where the feedback mail goes
  bool logEnabled = false;

  // The settings the keys and passwords are read from.
  struct KeySetting {
    std::string DeployConfig::*field;
    const char* jsonKey;
    const char* setting;
  };
  static const KeySetting KeySettings[5];

  // Reads one entry; keys and passwords are taken from their settings.
  static DeployConfig FromJson(const nlohmann::json& entry);
};

struct DeployConfigSet {
  DeployConfig release, debug, preview;
  bool exportProject = false;
};

struct DeployConfigAsset {
  DeployConfigSet configSet;
  // None when the resource is missing or is not the record.
  static std::optional<DeployConfigAsset> Load(const std::string& resourcePath = "DeployConfigAsset");
};

}  // namespace core
