#pragma once
// The user's two consumable tools, hints and paint buckets, as counts kept in
// the preferences ("HINTS", "BUCKETS"). Rewards add items through the bus
// message AddItem, the game spends them through an item handler, ClearData
// empties both, and every change is announced with ItemChanged and stored.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/BaseModel.h"
#include "core/placeholders/Models.h"
#include "core/BusService.h"
#include "core/GlobalConfig.h"
#include "core/IMessageListener.h"
#include "data/records/INotifyValueChange.h"
#include "data/records/LevelInfoEnums.h"

namespace data {

class InventoryModel;

// The face of one item type: its count, spending, and change listeners.
class ItemHandler : public INotifyValueChange {
 public:
  ItemHandler(InventoryModel& model, ItemType type) : model(model), type_(type) {}

  InventoryModel& model;
  ItemType type() const { return type_; }
  int32_t count() const;
  // False and nothing changes when fewer than `itemCount` are left.
  bool Use(int itemCount);

 private:
  ItemType type_;
};

struct InventoryItem {
  std::unique_ptr<ItemHandler> handler;
  int32_t count = 0;
};

class InventoryModel : public core::InventoryModel, public core::IMessageListener {
 public:
  // Registers with the bus. `config` gives the counts of a fresh install
  // (initialHints, initialBuckets), read when the load job runs.
  InventoryModel(core::BusService& bus, const core::GlobalConfig* config);

  // Exactly Hints and Buckets.
  std::map<ItemType, InventoryItem> items;

  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override;

  // Throws std::out_of_range for a type without an entry (Levels).
  ItemHandler& GetItem(ItemType type);
  void UseItem(ItemType type, int useCount);

  core::StorageJob CreateLoadJob() override;
  core::StorageJob CreateSaveJob() override;

 private:
  void OnAddItem(ItemType type, int32_t count);
  void OnClearData();
  void SendItemChanged(ItemType type);
  void StartSave();
  engine::Task<> Save();

  core::BusService& bus_;
  const core::GlobalConfig* config_;
};

}  // namespace data
