#include "net/api/RemoteApiService.h"

namespace net {

LaunchDataApiPtr RemoteApiService::LaunchDataApi() const {
  return std::make_unique<net::LaunchDataApi>(DataDomain, Project, "banner_and_category_and_collection/list");
}

std::unique_ptr<LevelListApi> RemoteApiService::LibraryViewLevelListApi() const {
  return std::make_unique<LevelListApi>(DataDomain, Project, "painting/list");
}

std::unique_ptr<LevelListApi> RemoteApiService::CollectionViewLevelListApi() const {
  return std::make_unique<LevelListApi>(DataDomain, Project, "collectionpaint/list");
}

std::unique_ptr<DailyLevelListApi> RemoteApiService::DailyViewLevelListApi() const {
  return std::make_unique<DailyLevelListApi>(DataDomain, Project, "paintingdaily/list");
}

FixedIdInquireApiPtr RemoteApiService::FixedIdInquireApi() const {
  return std::make_unique<net::FixedIdInquireApi>(DataDomain, Project, "one_paint/");
}

}  // namespace net
