/*
 * Makes picture lists on demand, one per key, each with its own clone of the template request, and
 * records the order of making in a second vector that does not own them.
 */
#include "data/lists/LevelListDic.h"

#include <stdexcept>

namespace data {

LevelListDic::LevelListDic(std::string name, std::unique_ptr<net::LevelListApi> levelListApi, GamePlayModel* model)
    : BaseValue(std::move(name)), template_(std::move(levelListApi)), model_(model) {
  if (!template_) throw std::invalid_argument("a picture list dictionary needs a request");
}

LevelList& LevelListDic::operator[](const std::string& key) {
  auto& slot = lists_[key];
  if (!slot) {
    slot = std::make_unique<LevelList>(key, template_->clone(), model_);
    slot->id = key;
    order_.push_back(slot.get());
  }
  return *slot;
}

// The map keeps ownership, so the returned pointers are good only until Clear().
std::vector<LevelList*> LevelListDic::GetLevelList() const {
  return order_;
}

}  // namespace data
