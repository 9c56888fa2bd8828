/*
 * Keeps the services by name, the order they were registered in, and one readiness source per
 * name, which Register and early waiters both reach through GetTCS.
 */
#include "core/ServiceProvider.h"

#include "core/Exceptions.h"
#include "platform/engine/Log.h"

namespace core {

namespace {

engine::Task<> CompleteWhenInitialised(engine::Task<bool> initTask, engine::CompletionSource<bool> readiness) {
  co_await initTask;  // success or failure both make the service "ready"
  readiness.TrySetResult(true);
}

}  // namespace

ServiceProvider::~ServiceProvider() { DestroyServices(); }

void ServiceProvider::DestroyServices() {
  while (!order_.empty()) {
    auto it = services_.find(order_.back());
    order_.pop_back();
    if (it == services_.end()) continue;
    std::unique_ptr<BaseService> service = std::move(it->second);
    services_.erase(it);
    service.reset();
  }
  services_.clear();
}

engine::CompletionSource<bool> ServiceProvider::GetTCS(const std::string& name) {
  auto it = readiness_.find(name);
  if (it != readiness_.end()) return it->second;
  engine::CompletionSource<bool> source;
  // Stored on the first request from either side, so a waiter that came before Register holds the
  // source that Register's routine later completes.
  readiness_.emplace(name, source);
  return source;
}

engine::Task<> ServiceProvider::Register(std::string name, std::unique_ptr<BaseService> service) {
  // A refused service is still owned by the parameter, so it is destroyed when this call ends.
  if (services_.count(name)) {
    auto error = std::make_exception_ptr(DuplicateServiceException());
    auto task = engine::Task<>::FromException(error);
    task.Forget();  // reported like any unhandled failure of an asynchronous routine
    return task;
  }
  // Fetched before the move below, which leaves `service` null.
  auto initTask = service->initTask();
  services_.emplace(name, std::move(service));
  order_.push_back(name);
  return CompleteWhenInitialised(initTask, GetTCS(name));
}

}  // namespace core
