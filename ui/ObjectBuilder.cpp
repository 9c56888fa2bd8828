/*
 * Assembles a scene object step by step and passes its ownership on. Setters write through a
 * cached rectangle pointer or the owned object, then return the builder for chaining. Build moves
 * the object out, so calls that need the object must come before it.
 */
#include "ui/ObjectBuilder.h"

#include "platform/engine/ui/Image.h"

namespace ui {

ObjectBuilder::ObjectBuilder(std::string name)
    : object_(std::make_unique<engine::SceneObject>(std::move(name))), rect_(&engine::RectTransformOf(*object_)) {}

ObjectBuilder& ObjectBuilder::Anchors(engine::Vector2 min, engine::Vector2 max) {
  rect_->SetAnchors(min, max);
  return *this;
}

ObjectBuilder& ObjectBuilder::Pivot(engine::Vector2 pivot) {
  rect_->pivot = pivot;
  return *this;
}

ObjectBuilder& ObjectBuilder::Size(engine::Vector2 size) {
  rect_->sizeDelta = size;
  return *this;
}

ObjectBuilder& ObjectBuilder::Position(engine::Vector2 anchoredPosition) {
  rect_->SetAnchoredPosition(anchoredPosition);
  return *this;
}

ObjectBuilder& ObjectBuilder::Scale(engine::Vector3 scale) {
  rect_->localScale = scale;
  return *this;
}

// Overwrites any earlier Size. A later Size of {-20, -20} makes the rectangle 20 units smaller
// than its parent on each axis.
ObjectBuilder& ObjectBuilder::Stretch() {
  rect_->SetAnchors({0, 0}, {1, 1});
  rect_->sizeDelta = {0, 0};
  return *this;
}

ObjectBuilder& ObjectBuilder::Centred(engine::Vector2 size) {
  rect_->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect_->sizeDelta = size;
  return *this;
}

ObjectBuilder& ObjectBuilder::Active(bool active) {
  object_->SetActive(active);
  return *this;
}

ObjectBuilder& ObjectBuilder::Image(engine::Color color, bool raycast) {
  auto& image = object_->AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = raycast;
  return *this;
}

// Build empties the child's builder, so take pointers with Out before this call. They stay valid
// because ownership moves, not the object.
ObjectBuilder& ObjectBuilder::Child(ObjectBuilder& child) {
  object_->AddChild(child.Build());
  return *this;
}

// A null child is skipped.
ObjectBuilder& ObjectBuilder::Child(std::unique_ptr<engine::SceneObject> child) {
  if (child) object_->AddChild(std::move(child));
  return *this;
}

ObjectBuilder& ObjectBuilder::Out(engine::SceneObject** out) {
  if (out) *out = object_.get();
  return *this;
}

ObjectBuilder& ObjectBuilder::OutRect(engine::RectTransform** out) {
  if (out) *out = rect_;
  return *this;
}

}  // namespace ui
