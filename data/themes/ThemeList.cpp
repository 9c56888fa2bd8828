/*
 * Merges the themes of the first launch-data entry into the list and looks names up by id; the
 * load finishes inside the call, so the returned job is empty.
 */
#include "data/themes/ThemeList.h"

#include <algorithm>

#include "core/DataService.h"
#include "core/Framework.h"
#include "net/launch/LaunchDataModel.h"

namespace data {

core::StorageJob ThemeList::CreateLoadJob() {
  net::LaunchDataModel* launchData = launchData_;
  if (!launchData)
    if (auto* dataService = core::Framework::GetService<core::DataService>())
      if (dataService->HasModel<net::LaunchDataModel>()) launchData = dataService->GetModel<net::LaunchDataModel>();
  if (!launchData || launchData->launchDataList().Count() == 0) return {};
  for (const auto& record : launchData->launchDataList()[0].themes) {
    const std::string id = record.id.value_or("");
    // A theme already held keeps its object and texts; a later record with the same id does not
    // update it.
    const bool known = std::any_of(items.begin(), items.end(), [&](const auto& theme) { return theme->id == id; });
    if (!known) items.push_back(std::make_shared<Theme>(record));
  }
  return {};
}

std::string ThemeList::getThemeName(const std::string& id) const {
  for (const auto& theme : items)
    if (theme->id == id) return theme->name;
  return "Not Found!";
}

}  // namespace data
