#pragma once
// Knows the content server's base address and the project name, and makes a
// fresh request object for each endpoint on every read. A list that pages
// reads its property once and keeps the object.

#include <memory>
#include <string>

#include "core/placeholders/Services.h"
#include "net/api/LaunchDataApi.h"
#include "net/api/LevelListApi.h"

namespace net {

using LaunchDataApiPtr = std::unique_ptr<LaunchDataApi>;
using FixedIdInquireApiPtr = std::unique_ptr<FixedIdInquireApi>;

class RemoteApiService : public core::RemoteApiService {
 public:
  // No production address is built in: the start-up always passes the
  // deployment's server.
  RemoteApiService() : core::RemoteApiService("") {}
  explicit RemoteApiService(std::string domainAddress)
      : core::RemoteApiService(domainAddress), DataDomain(std::move(domainAddress)) {}

  std::string DataDomain;
  std::string Project = "brindlemere";

  LaunchDataApiPtr LaunchDataApi() const;
  std::unique_ptr<LevelListApi> LibraryViewLevelListApi() const;
  std::unique_ptr<LevelListApi> CollectionViewLevelListApi() const;
  std::unique_ptr<DailyLevelListApi> DailyViewLevelListApi() const;
  FixedIdInquireApiPtr FixedIdInquireApi() const;
};

}  // namespace net
