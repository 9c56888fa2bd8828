#pragma once
// Every collection the app knows, in the order the launch data gives them.
// Loading takes the themes of the current launch data and adds those it does
// not hold yet; only Clear empties it. Nothing is stored on the device.
#include <memory>
#include <string>

#include "core/ReadOnlyList.h"
#include "data/themes/Theme.h"

namespace net {
class LaunchDataModel;
}

namespace data {

class ThemeList : public core::ReadOnlyList<std::shared_ptr<Theme>> {
 public:
  // Without a launch-data model the one of the data service is read.
  explicit ThemeList(net::LaunchDataModel* launchData = nullptr) : ReadOnlyList(""), launchData_(launchData) {}

  // Fills the list at once; there is nothing left to wait for.
  core::StorageJob CreateLoadJob() override;
  core::StorageJob CreateSaveJob() override { return {}; }

  // The name of the first theme with that id, else "Not Found!".
  std::string getThemeName(const std::string& id) const;
  // An empty list for views that have no model yet.
  static std::unique_ptr<ThemeList> Dummy() { return std::make_unique<ThemeList>(); }

 private:
  net::LaunchDataModel* launchData_;
};

}  // namespace data
