#pragma once
// Stand-in for the outside-services wrapper table until the outside services
// land: it keeps the attribution wrapper (whose buffered impressions the
// schedule flushes each frame and whose client the start-up polls), marks
// the event-analytics wrapper started and confirms at once.

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "core/BaseService.h"
#include "core/DeployConfig.h"
#include "core/Utils.h"
#include "core/placeholders/ThinkingAnalyticsSDKWrapper.h"
#include "platform/engine/Log.h"

namespace core {

class SDKWrapper {
 public:
  virtual ~SDKWrapper() = default;
};

// The attribution client's record of where the install came from.
struct AdjustAttribution {
  std::string trackerToken, trackerName, network, campaign, adgroup, creative, clickLabel, adid, costType;
  std::optional<double> costAmount;
  std::string costCurrency;
};

class AdjustSDKWrapper : public SDKWrapper {
 public:
  void tryLogImpEvents() { ++flushes; }
  // None while the client has no attribution yet.
  std::optional<AdjustAttribution> getAttribution() const { return attribution; }

  int flushes = 0;
  std::optional<AdjustAttribution> attribution;
  std::string appToken;
};

class SDKService : public BaseService {
 public:
  void Init(std::any param) override {
    deployConfig = Utils::ParseAs<DeployConfig>(param);
    auto adjust = std::make_unique<AdjustSDKWrapper>();
    adjust->appToken = deployConfig.adjustKey;
    adjust->attribution = AdjustAttribution{"", "Organic", "Organic", "", "", "", "", "", "", std::nullopt, ""};
    wrappers[std::type_index(typeid(AdjustSDKWrapper))] = std::move(adjust);
    ThinkingAnalyticsSDKWrapper::initialised = true;
    initState.Confirm();
    engine::Log("SDK init finish !!");
  }
  template <class T>
  T* GetWrapper() const {
    auto it = wrappers.find(std::type_index(typeid(T)));
    return it == wrappers.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }

  DeployConfig deployConfig;
  std::map<std::type_index, std::unique_ptr<SDKWrapper>> wrappers;
};

}  // namespace core
