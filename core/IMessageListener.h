#pragma once
// A receiver of bus messages: it names, once, the types it wants with a
// handler each, and says at every delivery whether it is active. The bus
// never calls a listener that has been deleted, nor one whose scene object
// has been destroyed (lifeToken).

#include <functional>
#include <memory>
#include <vector>

#include "core/BusMessage.h"
#include "platform/engine/SceneObject.h"

namespace core {

struct HandlerTuple {
  BusMessageTypes type;
  std::function<void(BusMessage&)> handler;
};

class IMessageListener {
 public:
  IMessageListener() = default;
  IMessageListener(const IMessageListener&) = delete;
  IMessageListener& operator=(const IMessageListener&) = delete;
  virtual ~IMessageListener() { *alive_ = false; }

  virtual bool IsActive() = 0;
  virtual std::vector<HandlerTuple> GetInterested() = 0;
  // The life of the scene object the listener belongs to, if any.
  virtual std::shared_ptr<const engine::LifeToken> lifeToken() const { return nullptr; }

  std::shared_ptr<const bool> aliveFlag() const { return alive_; }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A handler that receives the message as its own class.
template <class M, class F>
HandlerTuple Handle(BusMessageTypes type, F handler) {
  return HandlerTuple{type, [handler = std::move(handler)](BusMessage& m) { handler(static_cast<M&>(m)); }};
}

}  // namespace core
