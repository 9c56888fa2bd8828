#pragma once
// The palette: the horizontal strip of numbered colour swatches under the
// canvas, one per colour plan of the open picture, in the order the game
// controller gives them. A tap on a swatch selects its plan, which the strip
// tells the controller by bubbling GameViewPlanItemFocused; a finished plan's
// swatch is removed and the ones after it slide into the gap.
//
// Slot i has its centre at x = itemWidth × (i + 0.5) + leftMargin of the
// content and y = −(strip height) / 2. The 149 swatches (plan numbers 1 to
// 149) are made once when the strip starts and reused for every picture.
//
// Per picture: Reset (of the previous one) → plans → selections and removals → Reset.
// Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "data/records/PlanArea.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Task.h"
#include "platform/engine/tween/Tween.h"
#include "ui/NodeEvent.h"
#include "ui/ScrollViewController.h"

namespace engine {
class Font;
class Image;
class PointerRaycaster;
class RectTransform;
class ScrollView;
}  // namespace engine
namespace ui {
class SafeAreaBottomOverflowFitter;
}

namespace game {

class GameViewPlanItem;

// The palette selected a plan: `index` is its plan number (from 1).
class GameViewPlanItemFocused : public ui::NodeEventOf<GameViewPlanItemFocused> {
 public:
  int index = 0;
};

class GameViewPlanItemView : public ui::ScrollViewController {
 public:
  static constexpr int kPoolSize = 149;

  GameViewPlanItemView();
  ~GameViewPlanItemView() override;

  // ---- Scene fields ----
  engine::Prefab itemTemplate;  // one swatch with a GameViewPlanItem
  engine::ScrollView* scrollView = nullptr;
  engine::PointerRaycaster* raycaster = nullptr;
  ui::NodeComponent* nodeComponent = nullptr;
  ui::SafeAreaBottomOverflowFitter* bottomOverflowFitter = nullptr;
  engine::RectTransform* BucketFillAnimation = nullptr;
  float contentMoveDuration = 1;
  std::shared_ptr<engine::Font> font;

  int itemWidth = 118;
  int leftMargin = 25;
  int rightMargin = 25;

  // ---- Plans ----
  // Builds the strip for a picture and selects its first swatch.
  void plans(std::vector<data::Plan*> plans);
  const std::vector<data::Plan*>& plans() const { return plans_; }
  const std::vector<GameViewPlanItem*>& items() const { return items_; }

  // ---- Selection ----
  int selectedIndex() const { return selectedIndex_; }
  // Ignored when negative, unchanged or past the last slot; else unselects the
  // old swatch, selects the new one and tells the controller.
  void selectedIndex(int value);
  GameViewPlanItem* selectedItem() const;
  void SelectItem(bool autoSwitch);
  // Scrolls to the swatch of plan number `planInfoIndex` and selects it; nothing when it is not shown.
  void SwitchPlan(int planInfoIndex);
  // The finished plan's swatch goes; with `autoSwitch` the next one is selected.
  engine::Task<> RemoveSelectedItem(bool autoSwitch);
  // Selects slot 0 when nothing is selected.
  void autoSelectNextItem();
  // Empties the strip between pictures.
  void Reset();
  // Stops following the plans given last (they are about to go); nothing else changes.
  void ForgetPlans();
  void OffsetItem(GameViewPlanItem& item, float offset);

  // ---- Touch ----
  bool touchEnabled() const { return touchEnabled_; }
  void touchEnabled(bool value);
  bool animated() const { return animated_; }
  void animated(bool value);
  bool interactive() const { return touchEnabled_ && !animated_; }
  // The slot under a content x, or -1 past either end.
  int SlotAt(float contentX) const;

  void OnPointerDownEvent(ui::NodeEvent& e, ui::Node& dispatcher) override;
  void OnPointerUpEvent(ui::NodeEvent& e, ui::Node& dispatcher) override;
  void OnDragBeginEvent(ui::NodeEvent& e, ui::Node& dispatcher) override;
  void OnClickEvent(ui::NodeEvent& e, ui::Node& dispatcher);

  // The content's width for `count` swatches.
  float ContentWidthFor(int count) const;
  // Where SwitchPlan scrolls the content for slot i of `count`.
  float ScrollTargetFor(int slot, int count) const;
  engine::RectTransform& content() const;

 protected:
  void Start() override;

 private:
  void AddItem(data::Plan& plan);
  void ResizeContent();
  void PlaceInSlot(GameViewPlanItem& item, int slot);
  void UpdateRaycaster();
  int SlotOfPointer(ui::NodeEvent& e) const;

  std::map<int, GameViewPlanItem*> itemPool_;
  std::vector<GameViewPlanItem*> items_;
  std::vector<data::Plan*> plans_;
  std::map<data::Plan*, int> planListeners_;
  int selectedIndex_ = -1;
  bool touchEnabled_ = true;
  bool animated_ = false;
  int heldIndex_ = -1;
  GameViewPlanItemFocused focused_;
  engine::TweenPtr contentTween_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
