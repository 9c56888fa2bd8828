#pragma once
// A counter of one inventory item (hints or buckets) that follows the
// inventory while it is shown.

#include "data/records/LevelInfoEnums.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/Text.h"

namespace data {
class ItemHandler;
}

namespace ui {

class BagItemView : public engine::Component {
 public:
  data::ItemType itemType = data::ItemType::Hints;
  engine::Text* countText = nullptr;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine Bind();
  void ShowCount();
  data::ItemHandler* item_ = nullptr;
  int listenerId_ = 0;
};

}  // namespace ui
