#pragma once
// Base of every long-lived service of the app. The start-up creates each
// service once, calls Init with its parameter and registers it; others await
// `initTask` (or the registry's ServiceReady) before relying on it.

#include <any>

#include "core/InitState.h"

namespace core {

class BaseService {
 public:
  virtual ~BaseService() = default;
  // The parameter is read with Utils::ParseAs. The base version confirms at once.
  virtual void Init(std::any param) {
    (void)param;
    initState.Confirm();
  }
  engine::Task<bool> initTask() const { return initState.InitTask(); }

  InitState initState;
};

}  // namespace core
