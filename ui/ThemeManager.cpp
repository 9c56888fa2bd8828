/*
 * Reads themes from JSON, selects one by key and applies it to the registered accepters. Loading
 * only fills the list; the lookup tables of a theme are built when it is applied. An accepter then
 * resolves its stub key through a hook to a resource. Load themes before applying one, because an
 * unknown key throws.
 */
#include "ui/ThemeManager.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Task.h"

namespace ui {

const char* ResourceTypeName(ResourceType type) {
  switch (type) {
    case ResourceType::Sprite: return "Sprite";
    case ResourceType::Boolean: return "Boolean";
    case ResourceType::Color: return "Color";
    case ResourceType::String: return "String";
    case ResourceType::Vector2: return "Vector2";
    case ResourceType::Vector3: return "Vector3";
    case ResourceType::Material: return "Material";
    case ResourceType::ViewJump: return "ViewJump";
  }
  // Reached when the enum was cast from a number that matches no enumerator.
  return "Unknown";
}

std::string ThemeResource::PresentationString() const { return key + "(" + ResourceTypeName(type) + ")"; }

// Clearing first lets a theme be applied again, picking up edits to its lists. A duplicate key
// throws rather than letting one entry silently hide another.
void ThemeConfig::BuildDictionary() {
  resourceTable_.clear();
  hookTable_.clear();
  for (auto& r : resources)
    if (!resourceTable_.emplace(r->key, r).second) throw std::invalid_argument("Duplicate resource key " + r->key);
  for (auto& h : hooks)
    if (!hookTable_.emplace(h.stubKey, h.resourceKey).second) throw std::invalid_argument("Duplicate stub key " + h.stubKey);
}

// Two lookups: a hook from "title" to "blue" makes GetResource("title") return the resource whose
// key is "blue". A miss at either step gives null.
std::shared_ptr<ThemeResource> ThemeConfig::GetResource(const std::string& stubKey) const {
  auto hook = hookTable_.find(stubKey);
  if (hook == hookTable_.end()) return nullptr;
  auto r = resourceTable_.find(hook->second);
  return r == resourceTable_.end() ? nullptr : r->second;
}

namespace {
// Missing fields and wrong JSON types throw, which makes LoadThemes drop the whole theme.
std::shared_ptr<ThemeResource> ResourceFromJson(const nlohmann::json& j) {
  auto type = static_cast<ResourceType>(j.at("type").get<int>());
  const auto& v = j.at("value");
  std::shared_ptr<ThemeResource> r;
  switch (type) {
    case ResourceType::Sprite: {
      auto s = std::make_shared<ThemeResourceSprite>();
      s->value = std::make_shared<SpriteReference>(SpriteReference{v.get<std::string>(), {}});
      r = s;
      break;
    }
    case ResourceType::Boolean: {
      auto b = std::make_shared<ThemeResourceBool>();
      b->value = v.get<bool>();
      r = b;
      break;
    }
    case ResourceType::Color: {
      auto c = std::make_shared<ThemeResourceColor>();
      // Alpha is optional: [1, 0, 0] becomes opaque red with alpha 1.
      c->value = {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>(), v.size() > 3 ? v.at(3).get<float>() : 1};
      r = c;
      break;
    }
    case ResourceType::String: {
      auto s = std::make_shared<ThemeResourceString>();
      s->value = v.get<std::string>();
      r = s;
      break;
    }
    case ResourceType::Vector2: {
      auto s = std::make_shared<ThemeResourceVector2>();
      s->value = {v.at(0).get<float>(), v.at(1).get<float>()};
      r = s;
      break;
    }
    case ResourceType::Vector3: {
      auto s = std::make_shared<ThemeResourceVector3>();
      s->value = {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
      r = s;
      break;
    }
    case ResourceType::Material: {
      auto m = std::make_shared<ThemeResourceMaterial>();
      m->value.address = v.get<std::string>();
      r = m;
      break;
    }
    case ResourceType::ViewJump: {
      auto m = std::make_shared<ThemeResourceViewJump>();
      m->value = std::make_shared<core::SwitchView>();
      m->value->viewType = static_cast<shell::ViewType>(v.at("viewType").get<int>());
      // The parameter may be left out and is then empty, while viewType is required.
      m->value->param = v.value("param", std::string());
      r = m;
      break;
    }
    default:
      throw std::invalid_argument("Unknown resource type " + std::to_string(static_cast<int>(type)));
  }
  r->key = j.at("key").get<std::string>();
  return r;
}
}  // namespace

// Absent lists count as empty. The lookup tables stay unbuilt, so GetResource finds nothing until
// BuildDictionary runs.
ThemeConfig ThemeConfig::FromJson(const nlohmann::json& json) {
  ThemeConfig theme;
  theme.key = json.value("key", std::string());
  for (auto& r : json.value("resources", nlohmann::json::array())) theme.resources.push_back(ResourceFromJson(r));
  for (auto& h : json.value("hooks", nlohmann::json::array()))
    theme.hooks.push_back({static_cast<ResourceType>(h.at("type").get<int>()), h.at("stubKey").get<std::string>(),
                           h.at("resourceKey").get<std::string>()});
  return theme;
}

// The first theme with the key wins, as nothing here rejects duplicate theme keys.
ThemeConfig& ThemeConfigList::GetTheme(const std::string& key) const {
  for (auto& c : configs)
    if (c->key == key) return *c;
  throw std::out_of_range("");
}

// Compares addresses, not keys, so another theme with the same key stays.
void ThemeConfigList::RemoveTheme(const ThemeConfig& theme) {
  std::erase_if(configs, [&](auto& c) { return c.get() == &theme; });
}

std::vector<std::string> ThemeConfigList::GetThemeNames() const {
  std::vector<std::string> names;
  for (auto& c : configs) names.push_back(c->key);
  return names;
}

// Installs this class as the core's instance if another type is there. The reference is taken
// before the move and stays valid, since only ownership changes hands.
ThemeManager& ThemeManager::instance() {
  if (auto* mine = dynamic_cast<ThemeManager*>(&core::ThemeManager::instance())) return *mine;
  auto manager = std::make_unique<ThemeManager>();
  ThemeManager& ref = *manager;
  core::ThemeManager::Replace(std::move(manager));
  return ref;
}

void ThemeManager::LoadThemes() {
  engine::Log("Load Theme !!");
  ThemeConfigList list;
  auto json = engine::Resources::Get().LoadJson("ThemeConfigList");
  if (json && json->contains("configs")) {
    for (auto& c : (*json)["configs"]) {
      try {
        list.AddTheme(std::make_shared<ThemeConfig>(ThemeConfig::FromJson(c)));
      } catch (const std::exception& e) {
        // One bad theme does not take the others with it.
        engine::LogError(std::string("A theme of ThemeConfigList cannot be read: ") + e.what());
      }
    }
  } else {
    engine::LogError("ThemeConfigList is missing or has no configs");
  }
  // With no current theme, accepters added after a load receive nothing until the next ApplyTheme.
  current_ = nullptr;
  // The new list replaces the old one as a whole, even when the JSON was missing and it is empty.
  list_ = std::move(list);
  themes = list_.GetThemeNames();
}

void ThemeManager::ApplyTheme(const std::string& themeName) {
  // This lookup and the table build can both throw. They come before any change to current_, so a
  // failure leaves the previous theme selected.
  ThemeConfig& found = list_.GetTheme(themeName);
  found.BuildDictionary();
  // Held shared, so the current theme outlives its removal from the list.
  std::shared_ptr<ThemeConfig> theme;
  for (auto& c : list_.configs)
    if (c.get() == &found) theme = c;
  current_ = theme;
  current = theme->key;
  // Iterates over a copy, because an accepter's Apply may lead to AddAccepter, which could
  // reallocate the vector.
  auto accepters = accepters_;
  for (auto& a : accepters)
    if (auto* accepter = a.Get()) ApplyTo(*accepter, *theme);
  // Destroyed accepters were skipped in the loop and are dropped here, so the list does not grow
  // with dead references.
  std::erase_if(accepters_, [](auto& a) { return a.IsDestroyed(); });
}

void ThemeManager::AddAccepter(ThemeAccepter& accepter) {
  accepters_.emplace_back(&accepter);
  // Latecomers get the current theme at once. The local shared pointer keeps it alive even if
  // Apply switches themes.
  if (auto theme = current_) ApplyTo(accepter, *theme);
}

// The message names both theme and object, so a failure can be traced to one accepter.
void ThemeManager::ApplyTo(ThemeAccepter& accepter, ThemeConfig& theme) {
  engine::RunGuarded([&] { accepter.Apply(theme); },
                     "Applying the theme " + theme.key + " to " + accepter.sceneObject().name() + " failed");
}

}  // namespace ui
