/*
 * Lays out the navigation bar and moves the focus between its buttons. Init sizes the background,
 * spaces the first three buttons, indexes the buttons by page and registers for bus messages; it
 * must run before SetCurrentView, which finds buttons through that index. Afterwards a page change
 * takes focus from the old button and gives it to the new one.
 */
#include "shell/NavigationView.h"

#include <cmath>

#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "ui/ResolutionService.h"

namespace shell {

namespace {
// The outer buttons sit b = (width + kEdgeSpan) × kEdgeShare - kEdgeInset from the edges.
constexpr float kEdgeSpan = 116;
constexpr float kEdgeShare = 0.2f;
constexpr float kEdgeInset = 58;
constexpr int kPlacedButtons = 3;
}  // namespace

// Button 0 sits b from the left and the next ones follow at equal steps. With both widths 750, b =
// 866 × 0.2 - 58 = 115.2 and the step is 259.8, giving 115.2, 375 and 634.8.
float NavigationView::ButtonX(float resolutionWidth, float layerWidth, int i) {
  float b = (resolutionWidth + kEdgeSpan) * kEdgeShare - kEdgeInset;
  return b + (layerWidth - 2 * std::fabs(b)) * 0.5f * static_cast<float>(i);
}

void NavigationView::Init() {
  float width = 750, safeBottom = 0;
  if (auto* resolution = core::Framework::GetService<ui::ResolutionService>()) {
    width = resolution->GetCurrentResolution()[0];
    safeBottom = resolution->GetSafeArea().yMin();
  }
  if (backgroundRect) {
    backgroundRect->sizeDelta = {0, safeBottom + kBackgroundOffset};
    backgroundRect->SetAnchoredPosition({0, kBackgroundOffset});
  }
  if (buttonLayer) {
    buttonLayer->SetAnchoredPosition({0, kButtonLayerY});
    auto& layer = buttonLayer->sceneObject();
    float layerWidth = buttonLayer->rect().width;
    for (int i = 0; i < kPlacedButtons && i < static_cast<int>(layer.childCount()); ++i)
      engine::RectTransformOf(layer.child(i)).SetAnchoredPosition({ButtonX(width, layerWidth, i), kButtonY});
  }
  buttons_.clear();
  // The true argument includes inactive objects, so the collections button is indexed as well.
  for (auto* b : sceneObject().GetComponentsInChildren<NavigationButton>(true)) buttons_[b->viewType] = b;
  if (auto* library = button(ViewType::LibraryView)) library->SetFocused(true);
  focusedView_ = ViewType::LibraryView;
  // Prevents a second registration if Init runs again; without a bus the flag stays false and a
  // later Init tries again.
  if (!registered_)
    if (auto* bus = core::Framework::GetService<core::BusService>()) {
      bus->AddListener(*this);
      registered_ = true;
    }
}

NavigationButton* NavigationView::button(ViewType view) const {
  auto it = buttons_.find(view);
  return it == buttons_.end() ? nullptr : it->second;
}

void NavigationView::SetCurrentView(ViewType view) {
  if (view == focusedView_) return;
  if (auto* old = button(focusedView_)) old->SetFocused(false);
  if (auto* now = button(view)) now->SetFocused(true);
  focusedView_ = view;
}

std::vector<core::HandlerTuple> NavigationView::GetInterested() {
  return {core::Handle<core::NavBarDisplay>(core::BusMessageTypes::NavBarDisplay, [this](core::NavBarDisplay& m) {
    sceneObject().SetActive(m.visible);
    if (buttonLayer) buttonLayer->sceneObject().SetActive(m.visible);
  })};
}

}  // namespace shell
