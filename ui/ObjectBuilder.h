#pragma once
// A small fluent builder for prefabs written in code, so a screen reads top
// down like a layout file:
//
//   return ui::Object("Popup").Stretch().With<ui::NodeComponent>()
//       .Child(ui::Object("Panel").Centred(kPanelSize).Image(kPanelColour)).Build();
//
// The object is made at once, off the scene, so every component added with
// With() exists straight away; `With<T>(&t)` hands the new component out for
// the prefab to wire into the fields of other components once the tree
// stands. Nothing here is created in the scene until the caller instantiates
// the built object; the creation callbacks then run as for any hierarchy.
// The builder only strings together what the engine already offers
// (CreateChild, AddComponent, RectTransformOf, SetAnchors, sizeDelta).

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace ui {

class ObjectBuilder {
 public:
  explicit ObjectBuilder(std::string name);
  ObjectBuilder(ObjectBuilder&&) = default;
  ObjectBuilder& operator=(ObjectBuilder&&) = default;

  // ---- rectangle ------------------------------------------------------------
  ObjectBuilder& Anchors(engine::Vector2 min, engine::Vector2 max);
  ObjectBuilder& Pivot(engine::Vector2 pivot);
  // sizeDelta: the size for point anchors, the growth past stretched ones.
  ObjectBuilder& Size(engine::Vector2 size);
  ObjectBuilder& Position(engine::Vector2 anchoredPosition);
  ObjectBuilder& Scale(engine::Vector3 scale);
  // Anchors at the parent's corners, no growth: fills the parent.
  ObjectBuilder& Stretch();
  // Anchored at the parent's centre with this size.
  ObjectBuilder& Centred(engine::Vector2 size);

  // ---- object ------------------------------------------------------------------
  ObjectBuilder& Active(bool active);

  // ---- components --------------------------------------------------------------
  // Adds a T; `set` fills its fields, `out` receives it for later wiring.
  template <class T>
  ObjectBuilder& With(const std::function<void(T&)>& set = {}) {
    T& c = object_->AddComponent<T>();
    if (set) set(c);
    return *this;
  }
  template <class T>
  ObjectBuilder& With(T** out, const std::function<void(T&)>& set = {}) {
    T& c = object_->AddComponent<T>();
    if (set) set(c);
    if (out) *out = &c;
    return *this;
  }
  // A plain image of one colour; `raycast` says whether it takes pointers.
  ObjectBuilder& Image(engine::Color color, bool raycast = false);

  // ---- tree ----------------------------------------------------------------------
  // Takes the child's object; the child builder is empty afterwards.
  ObjectBuilder& Child(ObjectBuilder& child);
  ObjectBuilder& Child(ObjectBuilder&& child) { return Child(child); }
  // A child made elsewhere (another prefab's object).
  ObjectBuilder& Child(std::unique_ptr<engine::SceneObject> child);
  // Hands the object itself out (for wiring by the caller).
  ObjectBuilder& Out(engine::SceneObject** out);
  ObjectBuilder& OutRect(engine::RectTransform** out);

  engine::RectTransform& rect() { return *rect_; }
  engine::SceneObject& object() { return *object_; }
  std::unique_ptr<engine::SceneObject> Build() { return std::move(object_); }

 private:
  std::unique_ptr<engine::SceneObject> object_;
  engine::RectTransform* rect_;
};

// Starts an object of this name.
inline ObjectBuilder Object(std::string name) { return ObjectBuilder(std::move(name)); }

}  // namespace ui
