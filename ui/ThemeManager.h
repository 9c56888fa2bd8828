#pragma once
// Named themes: each holds typed resources under resource keys and hooks
// that map the stub keys used by the scene's bindings onto them. The theme
// manager loads the list "ThemeConfigList" from the built-in resources,
// applies one by name and hands it to every registered accepter.
//
// One accepter, binding or callback that throws is logged and skipped: the
// theme still reaches all the others (engine::RunGuarded), so one bad binding does
// not send the start-up back to "Normal". Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Messages.h"
#include "core/placeholders/Views.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Sprite.h"

namespace ui {

enum class ResourceType : int32_t {
  Sprite = 0, Boolean = 1, Color = 2, String = 3, Vector2 = 4, Vector3 = 5, Material = 6, ViewJump = 7
};
const char* ResourceTypeName(ResourceType type);

// A sprite asset by address, loaded on demand once and then shared.
struct SpriteReference {
  std::string address;
  engine::AssetHandle<engine::Sprite> operation;
};
// A material asset by address.
struct MaterialReference {
  std::string address;
};

class ThemeResource {
 public:
  virtual ~ThemeResource() = default;
  ResourceType type = ResourceType::String;
  std::string key;
  // "key(TypeName)", for authoring views.
  std::string PresentationString() const;
};

template <class T, ResourceType Type>
class ThemeResourceOf : public ThemeResource {
 public:
  ThemeResourceOf() { type = Type; }
  T value{};
};

using ThemeResourceSprite = ThemeResourceOf<std::shared_ptr<SpriteReference>, ResourceType::Sprite>;
using ThemeResourceBool = ThemeResourceOf<bool, ResourceType::Boolean>;
using ThemeResourceColor = ThemeResourceOf<engine::Color, ResourceType::Color>;
using ThemeResourceString = ThemeResourceOf<std::string, ResourceType::String>;
using ThemeResourceVector2 = ThemeResourceOf<engine::Vector2, ResourceType::Vector2>;
using ThemeResourceVector3 = ThemeResourceOf<engine::Vector3, ResourceType::Vector3>;
using ThemeResourceMaterial = ThemeResourceOf<MaterialReference, ResourceType::Material>;
using ThemeResourceViewJump = ThemeResourceOf<std::shared_ptr<core::SwitchView>, ResourceType::ViewJump>;

class ThemeConfig {
 public:
  struct Hook {
    ResourceType type = ResourceType::String;
    std::string stubKey;
    std::string resourceKey;
  };
  std::string key;
  std::vector<std::shared_ptr<ThemeResource>> resources;
  std::vector<Hook> hooks;

  // Rebuilds both lookup tables; a duplicate resource or stub key throws.
  void BuildDictionary();
  // The resource a stub maps to, or null.
  std::shared_ptr<ThemeResource> GetResource(const std::string& stubKey) const;

  // Reads one theme of the shipped list; throws on a malformed entry.
  static ThemeConfig FromJson(const nlohmann::json& json);

 private:
  std::map<std::string, std::shared_ptr<ThemeResource>> resourceTable_;
  std::map<std::string, std::string> hookTable_;
};

class ThemeConfigList {
 public:
  std::vector<std::shared_ptr<ThemeConfig>> configs;
  // The first theme of that key; throws when there is none.
  ThemeConfig& GetTheme(const std::string& key) const;
  ThemeConfig& GetThemeAt(int index) const { return *configs.at(static_cast<size_t>(index)); }
  void AddTheme(std::shared_ptr<ThemeConfig> theme) { configs.push_back(std::move(theme)); }
  void RemoveTheme(const ThemeConfig& theme);
  std::vector<std::string> GetThemeNames() const;
};

// The stub keys themes are expected to provide: authoring data only.
struct ThemeResourceStub {
  ResourceType type = ResourceType::String;
  std::string key;
};
struct ThemeResourceStubList {
  std::vector<ThemeResourceStub> themeResourceStubs;
};

class ThemeAccepter;

class ThemeManager : public core::ThemeManager {
 public:
  // The one manager, put in the start-up's place on first use.
  static ThemeManager& instance();

  void LoadThemes() override;
  // Throws for an unknown name and keeps the current theme.
  void ApplyTheme(const std::string& themeName) override;
  void AddAccepter(ThemeAccepter& accepter);

  ThemeConfigList& themeList() { return list_; }
  // The theme applied last, or null; it stays valid if the list drops it.
  ThemeConfig* currentTheme() const { return current_.get(); }

 private:
  void ApplyTo(ThemeAccepter& accepter, ThemeConfig& theme);
  ThemeConfigList list_;
  std::shared_ptr<ThemeConfig> current_;
  std::vector<engine::ObjectRef<ThemeAccepter>> accepters_;
};

// Base of every component that reacts to a theme.
class ThemeAccepter : public engine::Component {
 public:
  virtual void RegisterSelf() { ThemeManager::instance().AddAccepter(*this); }
  virtual void Apply(ThemeConfig&) {}
};

}  // namespace ui
