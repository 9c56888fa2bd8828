#pragma once
// A clickable interface object: its listeners run on a click (an up over
// the button without a drag) while it is interactable.

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/input/PointerEventData.h"

namespace engine {

// A list of parameterless listeners.
class ClickEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  void Invoke() {
    auto copy = listeners_;  // a listener may change the list
    for (auto& l : copy) l();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

class Button : public Component, public PointerClickHandler {
 public:
  ClickEvent onClick;
  bool interactable = true;

  void OnPointerClick(PointerEventData&) override {
    if (interactable) onClick.Invoke();
  }
};

}  // namespace engine
