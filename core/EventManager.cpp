/*
 * Keeps one process-wide table from event type to handlers, which are called synchronously in the
 * order they were added.
 */
#include "core/EventManager.h"

namespace core {

std::map<EventsType, std::vector<EventManager::Entry>>& EventManager::Handlers() {
  static std::map<EventsType, std::vector<Entry>> handlers;
  return handlers;
}

void EventManager::AddEvent(EventsType eventName, EventHandle handle, std::shared_ptr<const engine::LifeToken> life) {
  Handlers()[eventName].push_back({std::move(handle), std::move(life)});
}

void EventManager::SendEvent(EventsType eventName, const std::any& o) {
  auto it = Handlers().find(eventName);
  if (it == Handlers().end()) return;
  // A handler may add or remove events, which would invalidate a walk over the live list. Handlers
  // removed during the send are still called this time.
  auto snapshot = it->second;
  for (auto& e : snapshot) {
    if (!e.handle || (e.life && e.life->destroyed)) continue;
    e.handle(o);
  }
}

void EventManager::RemoveEvent(EventsType eventName) { Handlers().erase(eventName); }

// Counts handlers of destroyed objects too, as only RemoveEvent takes entries out.
std::size_t EventManager::HandlerCount(EventsType eventName) {
  auto it = Handlers().find(eventName);
  return it == Handlers().end() ? 0 : it->second.size();
}

}  // namespace core
