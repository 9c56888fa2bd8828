#pragma once
// Sends a message without payload on the bus, when the bus is there. Main thread only.

#include "core/BusService.h"
#include "core/Framework.h"

namespace shell {

template <class M>
void SendMessage() {
  if (auto* bus = core::Framework::GetService<core::BusService>()) {
    M m;
    bus->SendMessage(m);
  }
}

}  // namespace shell
