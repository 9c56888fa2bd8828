#include "data/records/INotifyValueChange.h"

namespace data {

std::atomic<int> INotifyValueChange::nextId_{1};

int INotifyValueChange::AddValueChangedListener(ValueChangeListener listener) {
  const int id = nextId_.fetch_add(1);
  auto shared = std::make_shared<const ValueChangeListener>(std::move(listener));
  auto current = valueChangedEvent_.load();
  while (true) {
    auto next = std::make_shared<List>(current ? *current : List{});
    next->push_back(Entry{id, shared});
    std::shared_ptr<const List> replacement = std::move(next);
    if (valueChangedEvent_.compare_exchange_weak(current, replacement)) return id;
  }
}

void INotifyValueChange::RemoveValueChangedListener(int listenerId) {
  auto current = valueChangedEvent_.load();
  while (current) {
    auto next = std::make_shared<List>();
    for (const auto& e : *current) {
      if (e.id != listenerId) next->push_back(e);
    }
    if (next->size() == current->size()) return;
    std::shared_ptr<const List> replacement = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
    if (valueChangedEvent_.compare_exchange_weak(current, replacement)) return;
  }
}

std::size_t INotifyValueChange::ValueChangedListenerCount() const {
  auto current = valueChangedEvent_.load();
  return current ? current->size() : 0;
}

void INotifyValueChange::NotifyValueChange() {
  auto snapshot = valueChangedEvent_.load();
  if (!snapshot) return;
  for (const auto& e : *snapshot) (*e.listener)(*this);
}

}  // namespace data
