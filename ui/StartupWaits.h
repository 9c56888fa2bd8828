#pragma once
// The waits of scene components that need the start-up's services: the
// framework, then a service's readiness. Each answers whether the waiting
// object is still alive afterwards, so continuations of destroyed objects
// go no further.

#include <memory>

#include "core/Boot.h"
#include "core/Framework.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Task.h"

namespace ui {

template <class Service>
engine::Task<bool> WaitForFrameworkAndService(std::shared_ptr<const engine::LifeToken> life) {
  co_await core::Boot::frameworkReady();
  if (life->destroyed) co_return false;
  if (auto* provider = core::Framework::serviceProvider()) co_await provider->ServiceReady<Service>();
  co_return !life->destroyed;
}

inline engine::Task<bool> WaitForStartupComplete(std::shared_ptr<const engine::LifeToken> life) {
  co_await core::Boot::complete();
  co_return !life->destroyed;
}

}  // namespace ui
