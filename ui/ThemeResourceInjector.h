#pragma once
// The two theme accepters of scene objects: a switch that shows the objects
// meant for the current theme and hides those of other themes, and an
// injector whose bindings pass typed theme resources, found by stub key, to
// callbacks wired up on the object.
//
// What can go while a theme is in use: the switch's targets (held by
// ObjectRef, skipped once destroyed), a callback's target (the same), and the
// binding itself, which dies with its injector while a sprite still loads (the
// load checks the binding's alive flag before it passes anything on). A
// binding or callback that throws is logged; the others still run.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Task.h"
#include "ui/ThemeManager.h"

namespace ui {

class ThemeActiveSwitch : public ThemeAccepter {
 public:
  struct Binding {
    engine::ObjectRef<engine::SceneObject> targetObject;
    std::string targetThemeName;
  };
  std::vector<Binding> bindings;
  void Apply(ThemeConfig& theme) override;

 protected:
  void Awake() override { RegisterSelf(); }
};

class ResourceBinding {
 public:
  virtual ~ResourceBinding() = default;
  ResourceType type = ResourceType::String;
  std::string stubName;
  virtual void Invoke(ThemeConfig& theme);
};

template <class T, ResourceType Type>
class ResourceBindingOf : public ResourceBinding {
 public:
  ResourceBindingOf() { type = Type; }
  // Each callback may name the object it writes to; it is skipped once that
  // object is destroyed.
  struct Callback {
    std::function<void(const T&)> call;
    engine::ObjectRef<engine::SceneObject> target;
    bool hasTarget = false;
  };
  std::vector<Callback> binder;
  void Bind(std::function<void(const T&)> call, engine::SceneObject* target = nullptr) {
    binder.push_back({std::move(call), engine::ObjectRef<engine::SceneObject>(target), target != nullptr});
  }

  void Invoke(ThemeConfig& theme) override {
    auto resource = std::dynamic_pointer_cast<ThemeResourceOf<T, Type>>(theme.GetResource(stubName));
    if (!resource || resource->type != type) return;
    Call(resource->value);
  }

 protected:
  void Call(const T& value) {
    for (auto& c : binder)
      if (c.call && (!c.hasTarget || c.target))
        engine::RunGuarded([&] { c.call(value); }, "A theme binding's callback for " + stubName + " failed");
  }
};

using BooleanBinding = ResourceBindingOf<bool, ResourceType::Boolean>;
using ColorBinding = ResourceBindingOf<engine::Color, ResourceType::Color>;
using Vector2Binding = ResourceBindingOf<engine::Vector2, ResourceType::Vector2>;
using ViewJumpBinding = ResourceBindingOf<std::shared_ptr<core::SwitchView>, ResourceType::ViewJump>;

// Loads the sprite the resource refers to (once for every binding of it) and
// then passes it on; a failed load passes nothing.
class SpriteBinding : public ResourceBindingOf<std::shared_ptr<engine::Sprite>, ResourceType::Sprite> {
 public:
  SpriteBinding() = default;
  // Not copied: a copy would share the alive flag of its original.
  SpriteBinding(const SpriteBinding&) = delete;
  SpriteBinding& operator=(const SpriteBinding&) = delete;
  ~SpriteBinding() override { *alive_ = false; }

  void Invoke(ThemeConfig& theme) override;
  // The load of the last Invoke (faulted when the sprite could not be loaded).
  engine::Task<> lastLoad;

 private:
  engine::Task<> Load(std::shared_ptr<SpriteReference> reference);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class ThemeResourceInjector : public ThemeAccepter {
 public:
  std::vector<std::shared_ptr<ResourceBinding>> bindings;
  void Apply(ThemeConfig& theme) override;

 protected:
  void Awake() override { RegisterSelf(); }
};

}  // namespace ui
