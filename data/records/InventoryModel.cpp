#include "data/records/InventoryModel.h"

#include "core/Messages.h"
#include "platform/engine/Prefs.h"

namespace data {

int32_t ItemHandler::count() const { return model.items.at(type_).count; }

bool ItemHandler::Use(int itemCount) {
  if (count() < itemCount) return false;
  model.UseItem(type_, itemCount);
  return true;
}

InventoryModel::InventoryModel(core::BusService& bus, const core::GlobalConfig* config)
    : core::InventoryModel(), bus_(bus), config_(config) {
  bus_.AddListener(*this);
  for (ItemType type : {ItemType::Hints, ItemType::Buckets}) {
    items[type] = InventoryItem{std::make_unique<ItemHandler>(*this, type), 0};
  }
}

std::vector<core::HandlerTuple> InventoryModel::GetInterested() {
  return {
      core::Handle<core::AddItem>(core::BusMessageTypes::AddItem,
                                  [this](core::AddItem& m) { OnAddItem(m.itemType, m.count); }),
      core::HandlerTuple{core::BusMessageTypes::ClearData, [this](core::BusMessage&) { OnClearData(); }},
  };
}

ItemHandler& InventoryModel::GetItem(ItemType type) { return *items.at(type).handler; }

void InventoryModel::SendItemChanged(ItemType type) {
  core::ItemChanged message;
  message.item = &GetItem(type);
  bus_.SendMessage(message);
}

void InventoryModel::StartSave() { CreateSaveJob()().Forget(); }

void InventoryModel::OnAddItem(ItemType type, int32_t count) {
  auto& item = items.at(type);
  item.count += count;
  item.handler->NotifyValueChange();
  engine::Log("Item ADD: " + ToString(type) + " : " + std::to_string(item.count));
  SendItemChanged(type);
  StartSave();
}

void InventoryModel::UseItem(ItemType type, int useCount) {
  auto& item = items.at(type);
  item.count -= useCount;
  item.handler->NotifyValueChange();
  StartSave();
  SendItemChanged(type);
  bus_.SendMessage(core::SaveUserData());
}

void InventoryModel::OnClearData() {
  for (ItemType type : {ItemType::Buckets, ItemType::Hints}) {
    items.at(type).count = 0;
    items.at(type).handler->NotifyValueChange();
  }
  SendItemChanged(ItemType::Hints);
  SendItemChanged(ItemType::Buckets);
  StartSave();
}

engine::Task<> InventoryModel::Save() {
  engine::Prefs::Get().SetInt("HINTS", items.at(ItemType::Hints).count);
  engine::Prefs::Get().SetInt("BUCKETS", items.at(ItemType::Buckets).count);
  co_await engine::Yield();
}

core::StorageJob InventoryModel::CreateSaveJob() {
  return [this] { return Save(); };
}

core::StorageJob InventoryModel::CreateLoadJob() {
  return [this]() -> engine::Task<> {
    const int32_t hints = config_ ? config_->initialHints : 2;
    const int32_t buckets = config_ ? config_->initialBuckets : 2;
    items.at(ItemType::Hints).count = engine::Prefs::Get().GetInt("HINTS", hints);
    items.at(ItemType::Buckets).count = engine::Prefs::Get().GetInt("BUCKETS", buckets);
    SendItemChanged(ItemType::Hints);
    SendItemChanged(ItemType::Buckets);
    return engine::CompletedTask();
  };
}

}  // namespace data
