#pragma once
// A named node of the scene: an active flag, a parent, ordered children and an
// ordered list of components. Objects built off-scene (a prefab function
// returns one) are created whole when they join the scene: then the creation
// callbacks run, parents before children, components in the order they were
// added. Destruction takes effect at the end of the frame; IsDestroyed answers
// true from the call on.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class Scene;

// Shared by an object and the references to it, so a reference can tell that
// the object is gone.
struct LifeToken {
  bool destroyed = false;
  bool deleted = false;
};

class SceneObject {
 public:
  explicit SceneObject(std::string name = "New Object");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // Parent object; nullptr for a top-level object of the scene or an object off-scene.
  SceneObject* parent() const;
  std::size_t childCount() const { return children_.size(); }
  SceneObject& child(std::size_t index) const { return *children_.at(index); }
  const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

  // Adds a child; it is created now if this object is in the scene.
  SceneObject& AddChild(std::unique_ptr<SceneObject> child);
  SceneObject& CreateChild(std::string name) { return AddChild(std::make_unique<SceneObject>(std::move(name))); }
  // Moves this object under another parent (nullptr: top level of its scene), keeping its local values.
  void SetParent(SceneObject* newParent);

  int GetSiblingIndex() const;
  // Indices past the end (such as 999) mean "last".
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // A child by name, or by relative path "a/b/c".
  SceneObject* Find(std::string_view path) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy() && inScene_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent())
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Marks this object and its subtree for destruction at the end of the frame.
  void Destroy();
  bool IsDestroyed() const { return life_->destroyed; }
  const std::shared_ptr<const LifeToken> lifeToken() const { return life_; }
  bool inScene() const { return inScene_; }
  Scene* scene() const { return scene_; }

  // Recorded only: there is one scene and no scene loading.
  bool dontDestroyOnLoad = false;
  bool dontSave = false;

 private:
  friend class Scene;
  friend class Component;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && inScene_ && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> component);
  std::unique_ptr<SceneObject> Detach(SceneObject& child);

  std::string name_;
  bool activeSelf_ = true;
  SceneObject* parent_ = nullptr;  // the scene's hidden root for top-level objects
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  Scene* scene_ = nullptr;
  bool inScene_ = false;
  bool isSceneRoot_ = false;
};

// A reference to an object that knows when the object has been destroyed.
template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* object)  // NOLINT: implicit by design
      : object_(object), life_(object ? LifeOf(object) : nullptr) {}
  T* Get() const { return (life_ && !life_->destroyed) ? object_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsDestroyed() const { return !life_ || life_->destroyed; }

 private:
  static std::shared_ptr<const LifeToken> LifeOf(T* object) {
    if constexpr (std::is_base_of_v<SceneObject, T>) {
      return object->lifeToken();
    } else {
      return object->sceneObject().lifeToken();
    }
  }
  T* object_ = nullptr;
  std::shared_ptr<const LifeToken> life_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
