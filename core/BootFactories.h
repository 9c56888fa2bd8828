#pragma once
// How the start-up makes the services and models of the subsystems above the
// core, which the core cannot name. The start-up works with the core's own
// class of each (a stand-in doing the least its callers need); a subsystem
// that brings the real one derives it from that class, keeping its simple
// name, and installs it before the first frame. Make<T> then gives the real
// object, and the stand-in only where nothing was installed.
//
//   core::BootFactories::Install<core::NewChannelService, net::NewChannelService>();

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/BaseModel.h"
#include "core/BaseService.h"
#include "core/TypeName.h"
#include "core/placeholders/JavaUtil.h"
#include "platform/engine/Log.h"

namespace core {

class BootFactories {
 public:
  // `Real` derives from `StandIn` and has the same simple name.
  template <class StandIn, class Real>
  static void Install() {
    static_assert(std::is_base_of_v<StandIn, Real>);
    InstallFactory<StandIn>([] { return std::make_unique<Real>(); });
  }
  // For a real class made with the arguments its subsystem has.
  template <class StandIn>
  static void InstallFactory(std::function<std::unique_ptr<StandIn>()> make) {
    Table<Root<StandIn>>()[SimpleTypeName<StandIn>()] = [make]() -> std::unique_ptr<Root<StandIn>> { return make(); };
  }

  template <class StandIn, class... Args>
  static std::unique_ptr<StandIn> Make(Args&&... standInArgs) {
    auto& table = Table<Root<StandIn>>();
    auto it = table.find(SimpleTypeName<StandIn>());
    if (it != table.end()) {
      std::unique_ptr<Root<StandIn>> made = it->second();
      if (auto* typed = dynamic_cast<StandIn*>(made.get())) {
        made.release();
        return std::unique_ptr<StandIn>(typed);
      }
      engine::LogError("The installed " + SimpleTypeName<StandIn>() + " is not one; using the stand-in");
    }
    return std::make_unique<StandIn>(std::forward<Args>(standInArgs)...);
  }

  template <class StandIn>
  static bool IsInstalled() {
    return Table<Root<StandIn>>().count(SimpleTypeName<StandIn>()) > 0;
  }
  // Forgets every installed class and the plugin bridge's calls.
  static void Clear() {
    Table<BaseService>().clear();
    Table<BaseModel>().clear();
    JavaUtil::bridge = {};
  }

 private:
  template <class T>
  using Root = std::conditional_t<std::is_base_of_v<BaseService, T>, BaseService, BaseModel>;
  template <class R>
  static std::map<std::string, std::function<std::unique_ptr<R>()>>& Table() {
    static std::map<std::string, std::function<std::unique_ptr<R>()>> table;
    return table;
  }
};

}  // namespace core
