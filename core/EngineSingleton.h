#pragma once
// Base of a component that exists once in the scene: Instance finds it, or
// makes an object named after the class to carry it.

#include <mutex>

#include "core/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"

namespace core {

template <class T>
class EngineSingleton : public engine::Component {
 public:
  static T& Instance() {
    std::lock_guard lock(gate_);
    if (!instance_) {
      auto& scene = engine::FrameLoop::Current().scene();
      T* found = scene.template FindObjectOfType<T>(true);
      if (!found) {
        auto& object = scene.Create(SimpleTypeName<T>());
        object.dontSave = true;
        found = &object.template AddComponent<T>();
      }
      instance_ = found;
    }
    return *instance_.Get();
  }

 protected:
  void Awake() override {
    sceneObject().dontDestroyOnLoad = true;
    if (instance_ && instance_.Get() != static_cast<T*>(this)) {
      sceneObject().Destroy();
      return;
    }
    instance_ = static_cast<T*>(this);
  }

 private:
  static inline engine::ObjectRef<T> instance_;
  static inline std::recursive_mutex gate_;
};

}  // namespace core
