#pragma once
// The picture lists of one page kind, by category or collection id. A list is
// made on first access with a fresh copy of the page's request object.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseValue.h"
#include "data/lists/LevelList.h"
#include "net/api/LevelListApi.h"

namespace data {

class LevelListDic : public core::BaseValue {
 public:
  LevelListDic(std::string name, std::unique_ptr<net::LevelListApi> levelListApi, GamePlayModel* model = nullptr);

  core::StorageJob CreateLoadJob() override { return {}; }
  core::StorageJob CreateSaveJob() override { return {}; }

  LevelList& operator[](const std::string& key);
  // All lists, in the order they were made.
  std::vector<LevelList*> GetLevelList() const;
  bool Contains(const std::string& key) const { return lists_.count(key) > 0; }
  std::size_t Count() const { return lists_.size(); }
  void Clear() {
    lists_.clear();
    order_.clear();
  }

 private:
  std::unique_ptr<net::LevelListApi> template_;
  GamePlayModel* model_;
  std::map<std::string, std::unique_ptr<LevelList>> lists_;
  std::vector<LevelList*> order_;
};

}  // namespace data
