#pragma once
// A counter of one inventory item (hints or buckets) that follows the
// inventory while it is shown. It binds once the start-up has completed, by a
// continuation of that task rather than a routine, so an object hidden while
// it waits still binds (a routine would end with the deactivation).

#include <memory>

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
  void Bind();
  void ShowCount();
  data::ItemHandler* item_ = nullptr;
  int listenerId_ = 0;
  // Cleared when the view goes, so a start-up that completes later binds nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

 public:
  ~BagItemView() override { *alive_ = false; }
};

}  // namespace ui
