#pragma once
// The data behind the collections page: every collection of the launch data
// and one picture list per collection, asked from the collection endpoint.
// Loading the model fills the collections; after new launch data the launch
// data empties it and loads it again.
#include "core/placeholders/Models.h"
#include "data/lists/LevelListDic.h"
#include "data/themes/ThemeList.h"

namespace net {
class RemoteApiService;
}

namespace data {

class CollectionViewModel : public core::CollectionViewModel {
 public:
  // Without arguments the registered content-server service, launch-data
  // model and picture model are used.
  explicit CollectionViewModel(const net::RemoteApiService* remote = nullptr, net::LaunchDataModel* launchData = nullptr,
                               GamePlayModel* gamePlay = nullptr);

  void Clear() override;
  ThemeList& themeList() { return *themeList_; }
  LevelListDic& levelLists() { return *levelLists_; }

 private:
  std::unique_ptr<LevelListDic> levelLists_;
  ThemeList* themeList_;
};

}  // namespace data
