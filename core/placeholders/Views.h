#pragma once
// Stand-ins for the interface pieces the start-up drives until the shell
// lands, and the start-up's view of the theme manager: the opening view, the
// resume-splash and featured-collection presenters and the new-user play
// timer.

#include <any>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Task.h"

namespace core {

// The start-up's view of the theme manager: it loads the theme list and
// applies a theme by name. The interface toolkit puts its own manager in
// place (Replace) before the start-up runs; this one only knows the names.
class ThemeManager {
 public:
  virtual ~ThemeManager() = default;
  static ThemeManager& instance() { return *Slot(); }
  static void Replace(std::unique_ptr<ThemeManager> manager) { Slot() = std::move(manager); }

  virtual void LoadThemes() {
    engine::Log("Load Theme !!");
    themes.clear();
    auto json = engine::Resources::Get().LoadJson("ThemeConfigList");
    if (json && json->contains("configs") && (*json)["configs"].is_array())
      for (auto& t : (*json)["configs"])
        if (t.contains("key") && t["key"].is_string()) themes.push_back(t["key"].get<std::string>());
  }
  // Throws when the theme is not in the list.
  virtual void ApplyTheme(const std::string& themeName) {
    for (auto& t : themes)
      if (t == themeName) {
        current = themeName;
        return;
      }
    throw std::invalid_argument("No theme named " + themeName);
  }
  std::vector<std::string> themes;
  std::string current;

 private:
  static std::unique_ptr<ThemeManager>& Slot() {
    static std::unique_ptr<ThemeManager> manager = std::make_unique<ThemeManager>();
    return manager;
  }
};

// The opening view with its fake loading animation.
class OpeningView : public engine::Component {
 public:
  // Completes with true after the loading animation (1 s of frame time).
  engine::Task<bool> PlayFakeAnimation() { return Play(); }
  void Hide() {
    hidden = true;
    sceneObject().SetActive(false);
  }
  bool hidden = false;

 private:
  engine::Task<bool> Play() {
    co_await engine::Delay(1000);
    co_return true;
  }
};

class UIHotRevPresenter : public engine::Component {
 public:
  void OnOpenHotRevSplash(const std::any&) { open = true; }
  void OnCloseHotRevSpalsh(const std::any&) { open = false; }
  bool open = false;
};

// The featured-collection popup's presenter: takes the downloaded image and the record.
class UIPaySpecialPresenter : public engine::Component {
 public:
  void Init(std::any texture, nlohmann::json entity) {
    this->texture = std::move(texture);
    this->entity = std::move(entity);
    initialised = true;
  }
  std::any texture;
  nlohmann::json entity;
  bool initialised = false;
};

// The play timer of a new user.
class NewUserGameTimer : public engine::Component {};

}  // namespace core
