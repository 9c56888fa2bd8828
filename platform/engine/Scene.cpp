/*
 * Drives components through waking, enabling, starting, updating and destruction as objects join,
 * move within and leave one scene tree. Joining the tree leads to Create or Attach, which wake
 * components and enter them in live_, the list that the Run* steps walk. Activity changes from
 * SetActive, SetParent and SetEnabled end in ApplyEnabled, which pairs OnEnable with OnDisable.
 * Destruction is split: a call only sets flags and queues a pointer, and RunDestructions later
 * runs the last callbacks and frees the memory.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"

namespace engine {

// ---- Component -------------------------------------------------------------

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake only the flag is stored; Create or Attach reads it once Awake has returned. Under
  // an inactive object, enabling likewise brings no OnEnable until the object becomes active.
  if (owner_ && owner_->scene_ && awoken_) owner_->scene_->ApplyEnabled(*this, enabled && owner_->activeInHierarchy());
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && awoken_ && !destroyPending_ && owner_ && owner_->inScene_ && owner_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  return FrameLoop::Current().routines().Start(*this, std::move(routine), std::move(name));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (auto* loop = FrameLoop::TryCurrent()) loop->routines().Stop(handle);
}

void Component::StopRoutine(const std::string& name) {
  if (auto* loop = FrameLoop::TryCurrent()) loop->routines().StopNamed(*this, name);
}

void Component::StopAllRoutines() {
  if (auto* loop = FrameLoop::TryCurrent()) loop->routines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
  auto* loop = FrameLoop::TryCurrent();
  return loop && loop->routines().IsRunning(handle);
}

// ---- SceneObject -----------------------------------------------------------

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // The token is shared and can outlive the object, so an ObjectRef still reads a valid flag
  // afterwards, even if Destroy was never called.
  life_->destroyed = true;
  life_->deleted = true;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  // Comparing the effective state before and after filters out flips that change nothing: under an
  // inactive parent both are false, so no callbacks run.
  bool now = activeInHierarchy();
  if (was != now && inScene_ && scene_) scene_->ActivationChanged(*this, now);
}

SceneObject* SceneObject::parent() const {
  return (parent_ && !parent_->isSceneRoot_) ? parent_ : nullptr;
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject> child) {
  SceneObject& ref = *child;
  child->parent_ = this;
  children_.push_back(std::move(child));
  if (inScene_ && scene_) scene_->Create(ref);
  return ref;
}

std::unique_ptr<SceneObject> SceneObject::Detach(SceneObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  // scene_ and inScene_ stay as they were, which lets SetParent treat a detached object as still
  // in the scene and not wake it again.
  owned->parent_ = nullptr;
  return owned;
}

void SceneObject::SetParent(SceneObject* newParent) {
  SceneObject* target = newParent;
  if (!target) {
    if (!scene_) return;
    target = scene_->root_.get();
  }
  if (target == parent_) return;
  // The walk starts at the target itself, so parenting an object to itself also throws. It runs
  // before Detach, so a refused move leaves the tree unchanged.
  for (SceneObject* o = target; o; o = o->parent_)
    if (o == this) throw std::logic_error("cannot parent an object under its own child");
  // Must be read while the old parent is still linked, since the answer depends on the whole
  // parent chain.
  bool was = activeInHierarchy();
  std::unique_ptr<SceneObject> self;
  if (parent_) self = parent_->Detach(*this);
  if (!self) throw std::logic_error("SetParent: object is not owned by a parent");
  self->parent_ = target;
  target->children_.push_back(std::move(self));
  bool now = activeInHierarchy();
  if (inScene_ && scene_) {
    if (was != now) scene_->ActivationChanged(*this, now);
    for (auto& c : components_)
      if (c->awoken_ && !c->destroyPending_) scene_->Invoke([&] { c->OnParentChanged(); });
  } else if (target->inScene_ && target->scene_) {
    // An off-scene object moved under an in-scene parent is waking for the first time, so it gets
    // the creation callbacks instead of OnParentChanged.
    target->scene_->Create(*this);
  }
}

int SceneObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sibs = parent_->children_;
  for (std::size_t i = 0; i < sibs.size(); ++i)
    if (sibs[i].get() == this) return static_cast<int>(i);
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sibs = parent_->children_;
  int current = GetSiblingIndex();
  auto owned = std::move(sibs[current]);
  sibs.erase(sibs.begin() + current);
  // The clamp uses the size after removal, so the index is a position among the other siblings.
  // With four siblings, 999 becomes 3, which is the end of the remaining three.
  int target = std::clamp(index, 0, static_cast<int>(sibs.size()));
  sibs.insert(sibs.begin() + target, std::move(owned));
}

// Each path part is matched against direct children only, and the first live match is followed
// without backtracking to a sibling of the same name. Empty parts are skipped, so "a//b" equals
// "a/b"; an empty path gives null.
SceneObject* SceneObject::Find(std::string_view path) const {
  const SceneObject* node = this;
  while (!path.empty() && node) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const SceneObject* next = nullptr;
    for (auto& c : node->children_)
      if (c->name_ == part && !c->IsDestroyed()) {
        next = c.get();
        break;
      }
    node = next;
  }
  return const_cast<SceneObject*>(node == this ? nullptr : node);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component& ref = *component;
  components_.push_back(std::move(component));
  if (inScene_ && scene_) {
    scene_->AwakeComponent(ref);
    // enabled_ is read after Awake, so a component that disables itself there gets no OnEnable.
    if (ref.enabled_ && activeInHierarchy()) scene_->ApplyEnabled(ref, true);
  }
}

void SceneObject::Destroy() {
  if (life_->destroyed) return;
  // Set at once so that Find and ObjectRef stop returning the object, although its memory stays
  // until RunDestructions. Descendants are not flagged until then.
  life_->destroyed = true;
  if (scene_) {
    scene_->pendingObjects_.push_back(this);
  }
}

// ---- Scene -----------------------------------------------------------------

Scene::Scene() : root_(std::make_unique<SceneObject>("(scene)")) {
  // This flag makes parent() report null for top-level objects, while inScene_ below makes
  // AddChild on the root wake what it receives.
  root_->isSceneRoot_ = true;
  root_->scene_ = this;
  root_->inScene_ = true;
}

Scene::~Scene() {
  // Tear down without callbacks: the loop is going away with the scene.
  live_.clear();
  pendingObjects_.clear();
  pendingComponents_.clear();
}

// An exception ends at the callback that threw it, so the remaining components still get theirs.
// State set before the call is kept: a Start that throws is not retried.
template <class F>
void Scene::Invoke(F&& callback) {
  try {
    callback();
  } catch (...) {
    Logger::Get().LogException(std::current_exception());
  }
}

SceneObject& Scene::Add(std::unique_ptr<SceneObject> object) { return root_->AddChild(std::move(object)); }

SceneObject& Scene::Instantiate(const Prefab& prefab, SceneObject* parent) {
  auto object = prefab();
  if (!object) throw std::logic_error("prefab built no object");
  return (parent ? *parent : *root_).AddChild(std::move(object));
}

SceneObject* Scene::Find(std::string_view path) const { return root_->Find(path); }

void Scene::Create(SceneObject& top) {
  // The whole subtree joins first; then the callbacks run, parents first.
  std::vector<SceneObject*> order;
  std::vector<SceneObject*> stack{&top};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->scene_ = this;
    o->inScene_ = true;
    order.push_back(o);
    // Pushed in reverse so the stack pops them in sibling order. For children A (with child A1)
    // and B, the order is top, A, A1, B.
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  for (SceneObject* o : order) {
    // Index loop: a callback may add components.
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // A component added by a callback to an object already joined was woken by Attach; this
      // keeps it from waking twice.
      if (c.awoken_) continue;
      AwakeComponent(c);
      if (c.enabled_ && !c.destroyPending_ && o->activeInHierarchy()) ApplyEnabled(c, true);
    }
  }
}

void Scene::AwakeComponent(Component& c) {
  // Set before Awake so that a SetEnabled call inside it takes effect immediately.
  c.awoken_ = true;
  live_.push_back(&c);
  Invoke([&] { c.Awake(); });
}

void Scene::ApplyEnabled(Component& c, bool shouldBeEnabled) {
  if (c.destroyPending_ && shouldBeEnabled) return;
  if (shouldBeEnabled && !c.enabledCalled_) {
    // Flipped before the callback, so a nested call asking for the same state does nothing.
    c.enabledCalled_ = true;
    Invoke([&] { c.OnEnable(); });
  } else if (!shouldBeEnabled && c.enabledCalled_) {
    c.enabledCalled_ = false;
    if (auto* loop = FrameLoop::TryCurrent()) loop->routines().StopAll(c);
    Invoke([&] { c.OnDisable(); });
  }
}

void Scene::ActivationChanged(SceneObject& object, bool active) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.awoken_ && c.enabled_) ApplyEnabled(c, active);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    SceneObject& ch = *object.children_[i];
    // A child switched off itself was inactive before and stays so, hence its whole subtree is
    // skipped.
    if (ch.activeSelf_) ActivationChanged(ch, active);
  }
}

void Scene::DestroyComponent(Component& component) {
  // Queuing a component twice would leave a dangling pointer after the first entry is freed.
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  pendingComponents_.push_back(&component);
}

void Scene::RunStarts() {
  // The size is read again on each pass, so a component woken during a Start can start in this
  // same call.
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Component* c = live_[i];
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      Invoke([&] { c->Start(); });
    }
  }
}

void Scene::RunUpdates() {
  // Components added by an Update lie beyond this fixed bound. Indexing also survives the vector
  // growing, which would invalidate iterators.
  std::size_t n = live_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) Invoke([&] { c->Update(); });
  }
}

void Scene::RunLateUpdates() {
  std::size_t n = live_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) Invoke([&] { c->LateUpdate(); });
  }
}

void Scene::BroadcastPause(bool paused) {
  std::size_t n = live_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    // Unlike the update steps, this also reaches components that are disabled or not yet started.
    if (c && !c->destroyPending_) Invoke([&] { c->OnApplicationPause(paused); });
  }
}

void Scene::Forget(Component& c) {
  for (auto& p : live_)
    if (p == &c) p = nullptr;
  if (auto* loop = FrameLoop::TryCurrent()) loop->routines().StopAll(c);
}

void Scene::RunDestructions() {
  // Components destroyed on their own.
  auto components = std::move(pendingComponents_);
  // A moved-from vector has unspecified contents; clearing it gives callbacks an empty queue,
  // whose entries wait for the next call.
  pendingComponents_.clear();
  for (Component* c : components) {
    SceneObject* owner = c->owner_;
    if (owner->life_->destroyed) continue;  // goes with its object below
    if (c->enabledCalled_) ApplyEnabled(*c, false);
    if (c->awoken_) Invoke([&] { c->OnDestroy(); });
    Forget(*c);
    auto& list = owner->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
  }

  // Objects: a subtree goes once, with its top-most destroyed object.
  auto objects = std::move(pendingObjects_);
  pendingObjects_.clear();
  for (SceneObject* o : objects) {
    bool ancestorPending = false;
    for (SceneObject* p = o->parent_; p; p = p->parent_)
      if (std::find(objects.begin(), objects.end(), p) != objects.end()) ancestorPending = true;
    if (ancestorPending) continue;
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
      SceneObject* x = stack.back();
      stack.pop_back();
      // Marked before any callback runs, so calling Destroy on one of these objects from a
      // callback queues nothing.
      x->life_->destroyed = true;
      order.push_back(x);
      for (auto& ch : x->children_) stack.push_back(ch.get());
    }
    // Two passes: every OnDisable in the subtree comes before the first OnDestroy.
    for (SceneObject* x : order)
      for (auto& c : x->components_) {
        c->destroyPending_ = true;
        if (c->enabledCalled_) {
          c->enabledCalled_ = false;
          Invoke([&] { c->OnDisable(); });
        }
      }
    for (SceneObject* x : order)
      for (auto& c : x->components_) {
        if (c->awoken_) Invoke([&] { c->OnDestroy(); });
        // This path bypasses ApplyEnabled, so routines are stopped here.
        Forget(*c);
      }
    if (o->parent_) {
      auto owned = o->parent_->Detach(*o);
      owned.reset();
    }
  }
  // Compacting keeps the creation order of the survivors.
  live_.erase(std::remove(live_.begin(), live_.end(), nullptr), live_.end());
}

}  // namespace engine
