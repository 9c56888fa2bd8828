/*
 * Keeps the handlers in a map from message type to a list of entries, and sends a message by
 * copying the lists for Any and for its own type and walking the copies. Each entry holds shared
 * flags beside the raw listener pointer, so a deleted listener is noticed before the pointer is
 * used. Entries of deleted listeners leave the map only when a later registration touches the same
 * type.
 */
#include "core/BusService.h"

#include <stdexcept>

#include "platform/engine/Log.h"

namespace core {

void BusService::AddListener(IMessageListener& listener) {
  for (auto& tuple : listener.GetInterested()) AddListener(tuple, listener);
}

void BusService::AddListener(const HandlerTuple& handlerInfo, IMessageListener& listener) {
  auto& entries = listenersMap_[handlerInfo.type];
  // Entries of deleted listeners are dropped here, so a new object at a reused
  // address is not mistaken for a duplicate.
  std::erase_if(entries, [](const Entry& e) { return !*e.alive; });
  for (auto& e : entries)
    if (e.listener == &listener)
      throw std::invalid_argument("An item with the same key has already been added: " +
                                  BusMessageTypeName(handlerInfo.type));
  entries.push_back({&listener, listener.aliveFlag(), listener.lifeToken(), handlerInfo.handler});
}

void BusService::Trigger(IMessageListener& listener, const std::function<void(BusMessage&)>& handler,
                         BusMessage& message) {
  if (listener.IsActive()) handler(message);
}

void BusService::Deliver(const std::vector<Entry>& entries, BusMessage& message) {
  for (auto& e : entries) {
    // Checked just before each call, since an earlier handler of this same delivery may have
    // destroyed the listener; the copied entry still shares its flags.
    if (e.Gone()) continue;
    try {
      Trigger(*e.listener, e.handler, message);
    } catch (...) {
      engine::LogError("[BusService] A handler of " + BusMessageTypeName(message.enumType) +
                       " failed: " + engine::DescribeException(std::current_exception()));
      engine::LogException(std::current_exception());
    }
  }
}

void BusService::SendMessage(BusMessage& message) {
  // Snapshots: registrations made during this delivery count from the next message.
  std::vector<Entry> any, own;
  if (auto it = listenersMap_.find(BusMessageTypes::Any); it != listenersMap_.end()) any = it->second;
  if (auto it = listenersMap_.find(message.enumType); it != listenersMap_.end()) own = it->second;
  Deliver(any, message);
  Deliver(own, message);
  // Under CustomLogHandler an Assert comes out as an ordinary message, where other types become
  // warnings.
  engine::Logger::Get().Log(engine::LogType::Assert,
                            "<color=#EFD51D>【BusMessage】" + BusMessageTypeName(message.enumType) + "</color>");
}

}  // namespace core
