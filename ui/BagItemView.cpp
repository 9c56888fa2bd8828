/*
 * Ties a text to one inventory item. After start-up, Bind looks the item up and registers a
 * listener, and a value change then rewrites the whole text through ShowCount. The item pointer
 * doubles as the mark of being bound: it stops a second Bind and tells OnDestroy whether there is
 * a listener to remove.
 */
#include "ui/BagItemView.h"

#include <stdexcept>

#include "core/Boot.h"
#include "core/DataService.h"
#include "core/Framework.h"
#include "data/records/InventoryModel.h"
#include "platform/engine/Log.h"

namespace ui {

void BagItemView::Start() {
  // The flag is captured by value, so the shared bool outlives the view and can be tested before
  // `this` is touched.
  core::Boot::complete().ContinueWith([this, alive = alive_] {
    if (*alive) Bind();
  });
}

void BagItemView::Bind() {
  if (item_) return;
  auto* dataService = core::Framework::GetService<core::DataService>();
  auto* inventory = dataService && dataService->HasModel<data::InventoryModel>()
                        ? dataService->GetModel<data::InventoryModel>()
                        : nullptr;
  if (!inventory) {
    engine::LogError("The bag counter finds no inventory");
    return;
  }
  try {
    item_ = &inventory->GetItem(itemType);
  } catch (const std::out_of_range&) {
    engine::LogError("The inventory keeps no item of type " + std::to_string(static_cast<int>(itemType)));
    return;
  }
  listenerId_ = item_->AddValueChangedListener([this](data::INotifyValueChange&) { ShowCount(); });
  // Shows the present count without waiting for a first change.
  ShowCount();
}

void BagItemView::ShowCount() {
  if (item_ && countText) countText->SetText(std::to_string(item_->count()));
}

// The item outlives this view; a listener left behind would call a view that is gone.
void BagItemView::OnDestroy() {
  if (item_ && listenerId_) item_->RemoveValueChangedListener(listenerId_);
  item_ = nullptr;
}

}  // namespace ui
