#include "ui/ThemeResourceInjector.h"

#include <stdexcept>

namespace ui {

void ThemeActiveSwitch::Apply(ThemeConfig& theme) {
  for (auto& b : bindings)
    if (auto* target = b.targetObject.Get()) target->SetActive(theme.key == b.targetThemeName);
}

void ResourceBinding::Invoke(ThemeConfig&) { throw std::logic_error("not implemented"); }

void ThemeResourceInjector::Apply(ThemeConfig& theme) {
  // A copy: a binding's callback may change the list.
  auto list = bindings;
  for (auto& b : list)
    if (b)
      engine::RunGuarded([&] { b->Invoke(theme); }, "The theme binding " + b->stubName + " of " +
                                                        sceneObject().name() + " failed");
}

void SpriteBinding::Invoke(ThemeConfig& theme) {
  auto resource = std::dynamic_pointer_cast<ThemeResourceSprite>(theme.GetResource(stubName));
  if (!resource || resource->type != type || !resource->value) return;
  lastLoad = Load(resource->value);
  lastLoad.Forget();
}

engine::Task<> SpriteBinding::Load(std::shared_ptr<SpriteReference> reference) {
  // A reference loads once; later bindings and themes wait for the same load.
  if (!reference->operation.valid) reference->operation = engine::Assets::Get().LoadAsync<engine::Sprite>(reference->address);
  // The binding may be gone when the load completes (its injector destroyed
  // in the meantime): then `this` must not be touched.
  auto alive = alive_;
  auto sprite = co_await reference->operation.task;
  if (!*alive) co_return;
  if (!sprite) throw std::runtime_error("The sprite " + reference->address + " cannot be loaded");
  Call(sprite);
}

}  // namespace ui
