#pragma once
// Base of every message on the event bus: the message's type. Message classes
// set their own type; a plain BusMessage carries only a type (the refresh
// messages are sent that way).

#include "core/BusMessageTypes.h"

namespace core {

class BusMessage {
 public:
  explicit BusMessage(BusMessageTypes bindedTypeEnum) : enumType(bindedTypeEnum) {}
  virtual ~BusMessage() = default;
  BusMessageTypes enumType;
};

}  // namespace core
