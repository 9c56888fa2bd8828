#pragma once
// The app's in-process event bus. Delivery is synchronous on the main
// thread: catch-all listeners first, then those of the message's type, each
// group in the order of registration, inactive listeners skipped. A handler
// that throws is logged and the delivery goes on; a listener added while a
// message is delivered receives from the next message on.

#include <map>
#include <memory>
#include <vector>

#include "core/BaseService.h"
#include "core/IMessageListener.h"

namespace core {

class BusService : public BaseService {
 public:
  // Registers every tuple of GetInterested(), in order. A second handler of
  // one listener for one type throws std::invalid_argument; the tuples after
  // it are not registered.
  void AddListener(IMessageListener& listener);
  void AddListener(const HandlerTuple& handlerInfo, IMessageListener& listener);
  void SendMessage(BusMessage& message);
  void SendMessage(BusMessage&& message) { SendMessage(message); }

  // Calls the handler when the listener is active now.
  static void Trigger(IMessageListener& listener, const std::function<void(BusMessage&)>& handler, BusMessage& message);

 private:
  struct Entry {
    IMessageListener* listener;
    std::shared_ptr<const bool> alive;
    std::shared_ptr<const engine::LifeToken> life;
    std::function<void(BusMessage&)> handler;
    bool Gone() const { return !*alive || (life && life->destroyed); }
  };
  void Deliver(const std::vector<Entry>& entries, BusMessage& message);
  std::map<BusMessageTypes, std::vector<Entry>> listenersMap_;
};

}  // namespace core
