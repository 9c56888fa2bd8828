/*
 * Pairs the collection list with the picture lists of the collections and connects the latter to
 * the content server's collection endpoint.
 */
#include "data/themes/CollectionViewModel.h"

#include "core/Framework.h"
#include "net/api/RemoteApiService.h"
#include "platform/engine/Log.h"

namespace data {

namespace {

std::unique_ptr<net::LevelListApi> CollectionRequest(const net::RemoteApiService* remote) {
  if (!remote) remote = core::Framework::GetService<net::RemoteApiService>();
  if (remote) return remote->CollectionViewLevelListApi();
  // Collection pages then simply get no answer; the offline content still shows.
  engine::LogError("The collections have no content server service");
  return net::RemoteApiService().CollectionViewLevelListApi();
}

}  // namespace

CollectionViewModel::CollectionViewModel(const net::RemoteApiService* remote, net::LaunchDataModel* launchData,
                                         GamePlayModel* gamePlay)
    : levelLists_(std::make_unique<LevelListDic>("", CollectionRequest(remote), gamePlay)) {
  auto themes = std::make_unique<ThemeList>(launchData);
  // The plain pointer is taken before the move, because AddValue() receives the ownership and
  // `themes` is empty afterwards.
  themeList_ = themes.get();
  AddValue(std::move(themes));
}

// Empties both lists together, so no pictures stay behind for collections that are gone.
void CollectionViewModel::Clear() {
  levelLists_->Clear();
  themeList_->Clear();
}

}  // namespace data
