/*
 * Keeps listeners under increasing ids and calls them on a change.
 */
#include "core/BaseValue.h"

namespace core {

int BaseValue::AddListener(std::function<void(BaseValue&)> listener, std::shared_ptr<const engine::LifeToken> life) {
  int id = nextListener_++;
  onValueChanged_.push_back({id, std::move(listener), std::move(life)});
  return id;
}

void BaseValue::RemoteListener(int listenerId) {
  for (auto it = onValueChanged_.rbegin(); it != onValueChanged_.rend(); ++it) {
    if (it->id == listenerId) {
      // A reverse iterator's base lies one element further on, hence the next.
      onValueChanged_.erase(std::next(it).base());
      return;
    }
  }
}

void BaseValue::NotifyChanged() {
  // Iterating a copy lets callbacks add or remove listeners safely.
  auto snapshot = onValueChanged_;
  for (auto& entry : snapshot) {
    if (entry.life && entry.life->destroyed) continue;
    entry.callback(*this);
  }
}

}  // namespace core
