#pragma once
// Base of everything that lives on a scene object and is called by the frame
// loop. Callbacks: Awake (creation), OnEnable / OnDisable, Start (once, before
// the first update), Update, LateUpdate, OnApplicationPause, OnParentChanged,
// OnDestroy. An exception thrown by a callback is logged and ends only that
// callback.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"

namespace engine {

class SceneObject;
class Scene;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& sceneObject() const { return *owner_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the scene, and created.
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyPending_; }

  // Starts a routine: its first segment runs before this returns.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(const std::string& name);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

  template <class T>
  T* GetComponent() const;

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnParentChanged() {}
  virtual void OnDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyPending_ = false;
};

}  // namespace engine
