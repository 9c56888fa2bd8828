#pragma once
// One gallery list of the user's own pictures (finished, in progress,
// favourites): an ordered list of picture ids, newest first, stored under the
// save folder, whose records are loaded page by page from the stored progress
// as the gallery scrolls. Every change is written back at once; writes of one
// list run one after another, each from a copy of the ids taken when it starts.
#include <memory>
#include <string>
#include <vector>

#include "core/ReadOnlyList.h"
#include "data/records/INotifyValueChange.h"
#include "data/records/LevelInfoExtendable.h"
#include "platform/engine/Task.h"

namespace data {

class GamePlayModel;

class GalleryLevelList : public core::ReadOnlyList<std::shared_ptr<LevelInfoExtendable>>, public INotifyValueChange {
 public:
  // Without a model the picture model is found in the data service.
  explicit GalleryLevelList(std::string name, GamePlayModel* model = nullptr);

  core::StorageJob CreateLoadJob() override;
  core::StorageJob CreateSaveJob() override;

  void SetIds(std::vector<std::string> ids);
  void AddLevel(const LevelInfoExtendable& level);
  void RemoveLevel(const LevelInfoExtendable& level);
  engine::Task<> Expand(int expandRange);
  engine::Task<> ExpandAll() { return Expand(static_cast<int>(ids.size())); }

  bool empty() const { return ids.empty(); }
  bool endReached() const { return items.size() >= ids.size(); }
  const std::vector<std::string>& idList() const { return ids; }
  std::string FilePath() const;

 private:
  engine::Task<int> LoadFromDisk(int expandRange);
  GamePlayModel* Model() const;
  engine::Task<> Save();
  engine::Task<> Load();

  std::vector<std::string> ids;
  engine::Task<int> pendingLoad;
  engine::Task<> saveChain_;
  GamePlayModel* model_;
};

}  // namespace data
