#pragma once
// The one scene: top-level objects under a hidden root, the components in the
// order they were created (the order of updates), and the destructions that
// wait for the end of the frame. The frame loop calls the Run* steps.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace engine {

// A function that builds a hierarchy; Instantiate creates what it returns.
using Prefab = std::function<std::unique_ptr<SceneObject>()>;

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  SceneObject& Add(std::unique_ptr<SceneObject> object);
  SceneObject& Create(std::string name) { return Add(std::make_unique<SceneObject>(std::move(name))); }
  SceneObject& Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);

  // A top-level object by name, or a path from the top "Canvas/Page/Button".
  SceneObject* Find(std::string_view path) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& root : root_->children())
      if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return root_->children(); }
  SceneObject& hiddenRoot() { return *root_; }

  void DestroyComponent(Component& component);

  // Frame steps.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunDestructions();
  void BroadcastPause(bool paused);

 private:
  friend class SceneObject;
  friend class Component;
  void Create(SceneObject& object);  // creation callbacks of a subtree joining the scene
  void AwakeComponent(Component& component);
  void ActivationChanged(SceneObject& object, bool active);
  void ApplyEnabled(Component& component, bool shouldBeEnabled);
  void Forget(Component& component);
  template <class F>
  void Invoke(F&& callback);

  std::unique_ptr<SceneObject> root_;
  std::vector<Component*> live_;  // creation order; nullptr once destroyed
  std::vector<SceneObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
};

}  // namespace engine
