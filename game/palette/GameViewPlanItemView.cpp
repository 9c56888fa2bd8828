#include "game/palette/GameViewPlanItemView.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "game/palette/GameViewPlanItem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "ui/CanvasFitter.h"
#include "ui/EnginePointerEventParser.h"

namespace game {

namespace {

// Where ResizeContent puts the strip, the overflow below it and the bucket animation above it (units).
constexpr engine::Vector2 kStripPosition{0, 7};
constexpr float kStripOverflow = 7;
constexpr engine::Vector2 kBucketAnimationPosition{0, 293.7f};
// SwitchPlan keeps the chosen swatch in the fourth slot while it can; past that it shows the strip's end.
constexpr int kLeadingSlots = 3;
constexpr float kEndSlack = 18;
constexpr int kEndSlots = 6;

float FillShare(const data::Plan& plan) {
  std::size_t areas = plan.info && plan.info->indices ? plan.info->indices->size() : 0;
  return areas ? static_cast<float>(plan.fillCount()) / static_cast<float>(areas) : 0.0f;
}

}  // namespace

GameViewPlanItemView::GameViewPlanItemView() {
  ui::NodeHandlers::Declare<GameViewPlanItemView, ui::ScrollViewController>([](auto& t) {
    t.Add("PointerDownEvent", &GameViewPlanItemView::OnPointerDownEvent)
        .Add("PointerUpEvent", &GameViewPlanItemView::OnPointerUpEvent)
        .Add("DragBeginEvent", &GameViewPlanItemView::OnDragBeginEvent)
        .Add("ClickEvent", &GameViewPlanItemView::OnClickEvent);
  });
}

GameViewPlanItemView::~GameViewPlanItemView() { *alive_ = false; }

engine::RectTransform& GameViewPlanItemView::content() const {
  return scrollView && scrollView->content ? *scrollView->content : engine::RectTransformOf(sceneObject());
}

void GameViewPlanItemView::Start() {
  auto& c = content();
  c.sceneObject().SetActive(false);
  for (int number = 1; number <= kPoolSize; ++number) {
    auto made = itemTemplate ? itemTemplate() : nullptr;
    if (!made) throw std::runtime_error("The palette has no item template");
    engine::SceneObject& object = c.sceneObject().AddChild(std::move(made));
    auto* item = object.GetComponent<GameViewPlanItem>();
    if (!item) throw std::runtime_error("The palette's item template has no GameViewPlanItem");
    item->font(font);
    item->index(number);
    item->selected(false);
    item->Init();
    item->ResetState();
    object.SetActive(false);
    itemPool_[number] = item;
  }
  c.sceneObject().SetActive(true);
}

float GameViewPlanItemView::ContentWidthFor(int count) const {
  float strip = engine::RectTransformOf(sceneObject()).size().x;
  return std::max(strip, static_cast<float>(leftMargin + itemWidth * count + rightMargin));
}

float GameViewPlanItemView::ScrollTargetFor(int i, int count) const {
  if (i <= kLeadingSlots - 1) return 0;
  if (i < count - kLeadingSlots) return -static_cast<float>(itemWidth * (i - kLeadingSlots) + leftMargin);
  return static_cast<float>(rightMargin) - ContentWidthFor(count) + kEndSlack + kEndSlots * itemWidth;
}

int GameViewPlanItemView::SlotAt(float x) const {
  float slot = std::floor((x - static_cast<float>(leftMargin)) / static_cast<float>(itemWidth));
  if (slot < 0 || slot >= static_cast<float>(items_.size())) return -1;
  return static_cast<int>(slot);
}

void GameViewPlanItemView::PlaceInSlot(GameViewPlanItem& item, int slot) {
  auto& rt = engine::RectTransformOf(item.sceneObject());
  float height = engine::RectTransformOf(sceneObject()).size().y;
  rt.SetAnchors({0, 1}, {0, 1});
  rt.SetAnchoredPosition({itemWidth * 0.5f + leftMargin + itemWidth * slot, -height / 2});
}

void GameViewPlanItemView::plans(std::vector<data::Plan*> plans) {
  auto& c = content();
  c.sceneObject().SetActive(false);
  for (data::Plan* plan : plans)
    if (plan) AddItem(*plan);
  c.sceneObject().SetActive(true);
  c.SetAnchoredPosition({0, 0});
  ResizeContent();
  selectedIndex_ = 0;
  SelectItem(true);
  plans_ = std::move(plans);
}

void GameViewPlanItemView::AddItem(data::Plan& plan) {
  int number = plan.info ? plan.info->index : 0;
  auto it = itemPool_.find(number);
  if (it == itemPool_.end()) throw std::out_of_range("Cached plan items out of range !!");
  GameViewPlanItem& item = *it->second;
  item.font(font);
  item.fillColor(plan.fillColor);
  item.selected(false);
  PlaceInSlot(item, static_cast<int>(items_.size()));
  item.visible(true);
  item.sceneObject().SetActive(true);
  item.progress(FillShare(plan));
  item.renderOrder(number);
  items_.push_back(&item);
  item.progress(FillShare(plan));
  GameViewPlanItem* target = &item;
  std::weak_ptr<bool> alive = alive_;
  planListeners_[&plan] = plan.AddValueChangedListener([target, alive](data::INotifyValueChange& changed) {
    if (alive.expired()) return;
    target->progress(FillShare(static_cast<data::Plan&>(changed)));
  });
}

void GameViewPlanItemView::ResizeContent() {
  auto& strip = engine::RectTransformOf(sceneObject());
  auto& c = content();
  c.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, ContentWidthFor(static_cast<int>(items_.size())));
  c.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, strip.size().y);
  if (scrollView) {
    scrollView->StopMovement();
    scrollView->UpdateBounds();
  }
  strip.SetAnchoredPosition(kStripPosition);
  if (bottomOverflowFitter) bottomOverflowFitter->SetOverflow(kStripOverflow);
  if (BucketFillAnimation) BucketFillAnimation->SetAnchoredPosition(kBucketAnimationPosition);
}

GameViewPlanItem* GameViewPlanItemView::selectedItem() const {
  if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(items_.size())) return nullptr;
  return items_[static_cast<std::size_t>(selectedIndex_)];
}

void GameViewPlanItemView::SelectItem(bool autoSwitch) {
  GameViewPlanItem* item = selectedItem();
  if (!item || !autoSwitch) return;
  item->Select(true);
  focused_.captor = nullptr;
  focused_.index = item->index();
  ui::NodeComponent* node = nodeComponent ? nodeComponent : GetComponent<ui::NodeComponent>();
  if (!node) return;
  focused_.sender = &node->node();
  node->node().BubbleEvent(focused_);
}

void GameViewPlanItemView::selectedIndex(int value) {
  if (value < 0 || value == selectedIndex_ || value >= static_cast<int>(items_.size())) return;
  if (GameViewPlanItem* old = selectedItem()) old->Unselect(true);
  selectedIndex_ = value;
  SelectItem(true);
}

void GameViewPlanItemView::SwitchPlan(int planInfoIndex) {
  int count = static_cast<int>(items_.size());
  for (int i = 0; i < count; ++i) {
    if (items_[static_cast<std::size_t>(i)]->index() != planInfoIndex) continue;
    if (contentTween_) contentTween_->Kill();
    contentTween_ = engine::Tweens::AnchorPosX(content(), ScrollTargetFor(i, count), contentMoveDuration);
    contentTween_->SetEase(engine::Ease::InOutCubic);
    selectedIndex(i);
    return;
  }
}

engine::Task<> GameViewPlanItemView::RemoveSelectedItem(bool autoSwitch) {
  GameViewPlanItem* item = selectedItem();
  if (!item) co_return;
  const int slot = selectedIndex_;
  items_.erase(items_.begin() + slot);
  ResizeContent();
  const bool brush = core::Framework::globalConfig() ? core::Framework::globalConfig()->coloringEffect.is_brush_open()
                                                     : true;
  engine::Task<> removal;
  if (brush)
    removal = item->PlayRemoveAnimation();
  else
    item->visible(false);
  if (selectedIndex_ == static_cast<int>(items_.size())) {
    // The last swatch went: the one before it, if any, becomes the selection.
    --selectedIndex_;
    SelectItem(autoSwitch);
  } else {
    SelectItem(autoSwitch);
    std::weak_ptr<bool> alive = alive_;
    if (brush) co_await removal;
    if (alive.expired()) co_return;
    for (std::size_t i = static_cast<std::size_t>(slot); i < items_.size(); ++i)
      items_[i]->AddXOffset(-static_cast<float>(itemWidth));
  }
  if (!autoSwitch) selectedIndex_ = -1;
}

void GameViewPlanItemView::autoSelectNextItem() {
  if (selectedItem()) return;
  if (items_.empty()) return;
  selectedIndex_ = -1;
  selectedIndex(0);
}

void GameViewPlanItemView::ForgetPlans() {
  for (auto& [plan, id] : planListeners_) plan->RemoveValueChangedListener(id);
  planListeners_.clear();
}

void GameViewPlanItemView::Reset() {
  ForgetPlans();
  auto& c = content();
  c.sceneObject().SetActive(false);
  for (auto& [number, item] : itemPool_) {
    item->ResetState();
    item->sceneObject().SetActive(false);
  }
  c.sceneObject().SetActive(true);
  if (contentTween_) contentTween_->Kill();
  c.SetAnchoredPosition({0, 0});
  items_.clear();
  plans_.clear();
  selectedIndex_ = 0;
  touchEnabled_ = true;
  animated_ = false;
  UpdateRaycaster();
  ResizeContent();
}

void GameViewPlanItemView::OffsetItem(GameViewPlanItem& item, float offset) {
  auto& rt = engine::RectTransformOf(item.sceneObject());
  rt.SetAnchoredPosition({rt.anchoredPosition().x - offset, rt.anchoredPosition().y});
}

void GameViewPlanItemView::touchEnabled(bool value) {
  touchEnabled_ = value;
  UpdateRaycaster();
}

void GameViewPlanItemView::animated(bool value) {
  animated_ = value;
  UpdateRaycaster();
}

void GameViewPlanItemView::UpdateRaycaster() {
  if (raycaster) raycaster->SetEnabled(interactive());
}

int GameViewPlanItemView::SlotOfPointer(ui::NodeEvent& e) const {
  engine::PointerEventData* data = ui::PointerDataOf(e);
  if (!data) return -1;
  engine::Vector2 local;
  if (!engine::ScreenMapping::ScreenToLocal(content(), data->position, nullptr, local)) return -1;
  // Local x counts from the content's pivot; slots count from its left edge.
  float fromLeft = local.x - content().rect().x;
  return SlotAt(fromLeft);
}

void GameViewPlanItemView::OnPointerDownEvent(ui::NodeEvent& e, ui::Node& dispatcher) {
  ScrollViewController::OnPointerDownEvent(e, dispatcher);
  if (!interactive()) return;
  heldIndex_ = SlotOfPointer(e);
  if (heldIndex_ >= 0) items_[static_cast<std::size_t>(heldIndex_)]->Hold();
}

void GameViewPlanItemView::OnPointerUpEvent(ui::NodeEvent& e, ui::Node& dispatcher) {
  ScrollViewController::OnPointerUpEvent(e, dispatcher);
  if (heldIndex_ >= 0 && heldIndex_ < static_cast<int>(items_.size()))
    items_[static_cast<std::size_t>(heldIndex_)]->Release();
}

void GameViewPlanItemView::OnDragBeginEvent(ui::NodeEvent& e, ui::Node& dispatcher) {
  ScrollViewController::OnDragBeginEvent(e, dispatcher);
  if (heldIndex_ >= 0 && heldIndex_ < static_cast<int>(items_.size()))
    items_[static_cast<std::size_t>(heldIndex_)]->Release();
}

void GameViewPlanItemView::OnClickEvent(ui::NodeEvent& e, ui::Node&) {
  if (!interactive()) return;
  selectedIndex(SlotOfPointer(e));
}

}  // namespace game
