#pragma once
// The registry of services, keyed by the simple name of the type they are
// registered under. A caller may await a service's readiness before the
// service exists; a second registration of one name is refused.
//
// It owns the services and destroys them in the reverse order of their
// registration (DestroyServices, also run by the destructor), never in the
// order of their names: a service may hold the ones registered before it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseService.h"
#include "core/TypeName.h"
#include "platform/engine/Task.h"

namespace core {

class ServiceProvider {
 public:
  // Takes the service into `services` at once (GetService finds it from here),
  // then completes the name's readiness when the service's init task has
  // completed. A duplicate name is logged as DuplicateServiceException and the
  // first service stays; the returned task then carries the exception.
  template <class T>
  engine::Task<> RegisterService(std::unique_ptr<T> service) {
    static_assert(std::is_base_of_v<BaseService, T>);
    return Register(SimpleTypeName<T>(), std::move(service));
  }

  template <class T>
  T* GetService() const {
    auto it = services_.find(SimpleTypeName<T>());
    return it == services_.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }

  // Completes when a service of T's name has been registered and its
  // initialisation completed, successfully or not.
  template <class T>
  engine::Task<bool> ServiceReady() {
    return GetTCS(SimpleTypeName<T>()).GetTask();
  }

  engine::CompletionSource<bool> GetTCS(const std::string& name);
  bool Has(const std::string& name) const { return services_.count(name) > 0; }
  // The names in the order they were registered (the start-up's order is fixed).
  const std::vector<std::string>& registeredNames() const { return order_; }

  // Destroys every service, the last registered first. Each leaves the
  // registry before its destructor runs, so what it looks up there finds only
  // the services registered before it. Readiness not yet completed stays
  // pending for good.
  void DestroyServices();

  ServiceProvider() = default;
  ~ServiceProvider();
  ServiceProvider(const ServiceProvider&) = delete;
  ServiceProvider& operator=(const ServiceProvider&) = delete;

 private:
  engine::Task<> Register(std::string name, std::unique_ptr<BaseService> service);
  std::map<std::string, std::unique_ptr<BaseService>> services_;
  std::map<std::string, engine::CompletionSource<bool>> readiness_;
  std::vector<std::string> order_;
};

}  // namespace core
