/*
 * Turns the JSON resource into typed configuration: Load checks the two outer levels, then
 * FromJson fills each of the three entries field by field. Missing or wrongly typed fields fall
 * back to empty text or false. Keys and passwords take a separate path through the KeySettings
 * table, which ties a member to its JSON name and its environment variable.
 */
#include "core/DeployConfig.h"

#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace core {

// The size is fixed here and in the header. Fewer rows than that would still compile and leave
// null pointers that the loop in FromJson would use.
const DeployConfig::KeySetting DeployConfig::KeySettings[5] = {
    {&DeployConfig::facebookKey, "facebookKey", "BRINDLEMERE_FACEBOOK_KEY"},
    {&DeployConfig::ironSourceKey, "ironSourceKey", "BRINDLEMERE_IRONSOURCE_KEY"},
    {&DeployConfig::adjustKey, "adjustKey", "BRINDLEMERE_ADJUST_KEY"},
    {&DeployConfig::keyStorePassword, "keyStorePassword", "BRINDLEMERE_KEYSTORE_PASSWORD"},
    {&DeployConfig::keyPassword, "keyPassword", "BRINDLEMERE_KEY_PASSWORD"},
};

namespace {

std::string Text(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

DeployConfig DeployConfig::FromJson(const nlohmann::json& entry) {
  DeployConfig c;
  // Returns before the environment is read, so an entry that is not an object has empty keys even
  // with the variables set. An entry absent from the resource arrives as an empty object and does
  // get them.
  if (!entry.is_object()) return c;
  c.icon = Text(entry, "icon");
  c.displayName = Text(entry, "displayName");
  c.packageName = Text(entry, "packageName");
  c.versionCode = Text(entry, "versionCode");
  c.versionName = Text(entry, "versionName");
  c.precompileDefine = Text(entry, "precompileDefine");
  c.keyStorePath = Text(entry, "keyStorePath");
  c.keyStoreAlias = Text(entry, "keyStoreAlias");
  c.server = Text(entry, "server");
  c.supportEmail = Text(entry, "supportEmail");
  while (!c.server.empty() && c.server.back() == '/') c.server.pop_back();
  if (auto it = entry.find("logEnabled"); it != entry.end() && it->is_boolean()) c.logEnabled = it->get<bool>();
  // The variables carry no entry name, so release, debug and preview end up with the same keys.
  for (auto& k : KeySettings) {
    if (!Text(entry, k.jsonKey).empty())
      engine::LogWarning(std::string("[DeployConfig] ") + k.jsonKey + " in the shipped resource is ignored; set " +
                         k.setting + " instead");
    const char* value = std::getenv(k.setting);
    // getenv gives null for an unset variable, and a std::string must not be assigned from null.
    c.*(k.field) = value ? value : "";
  }
  return c;
}

std::optional<DeployConfigAsset> DeployConfigAsset::Load(const std::string& resourcePath) {
  auto json = engine::Resources::Get().LoadJson(resourcePath);
  if (!json || !json->is_object()) return std::nullopt;
  auto set = json->find("configSet");
  if (set == json->end() || !set->is_object()) return std::nullopt;
  DeployConfigAsset asset;
  asset.configSet.release = DeployConfig::FromJson(set->value("release", nlohmann::json::object()));
  asset.configSet.debug = DeployConfig::FromJson(set->value("debug", nlohmann::json::object()));
  asset.configSet.preview = DeployConfig::FromJson(set->value("preview", nlohmann::json::object()));
  if (auto it = set->find("exportProject"); it != set->end() && it->is_boolean())
    asset.configSet.exportProject = it->get<bool>();
  return asset;
}

}  // namespace core
