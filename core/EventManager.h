#pragma once
// A few app-wide events outside the bus (opening and closing the resume
// splash), with ordered handlers per event type.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace core {

enum class EventsType : int32_t { OpenResumeSplash = 0, CloseResumeSplash = 1, Unused = 2 };

using EventHandle = std::function<void(const std::any&)>;

class EventManager {
 public:
  // `life`: the handler's scene object; once it is destroyed the handler is skipped.
  static void AddEvent(EventsType eventName, EventHandle handle,
                       std::shared_ptr<const engine::LifeToken> life = nullptr);
  static void SendEvent(EventsType eventName, const std::any& o);
  static void RemoveEvent(EventsType eventName);
  static std::size_t HandlerCount(EventsType eventName);

 private:
  struct Entry {
    EventHandle handle;
    std::shared_ptr<const engine::LifeToken> life;
  };
  static std::map<EventsType, std::vector<Entry>>& Handlers();
};

}  // namespace core
