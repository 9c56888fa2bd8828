#pragma once
// The navigation bar at the bottom of the main canvas: one button per page.
// Init (from the root view controller's Init) sizes the background over the
// safe area, spaces the first three buttons of the button layer across the
// screen and focuses the library button; the root then sets `currentView`
// whenever the page changes. NavBarDisplay shows or hides the bar. Main thread
// only.

#include <map>
#include <memory>
#include <vector>

#include "core/IMessageListener.h"
#include "game/view/ViewType.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/RectTransform.h"
#include "shell/NavigationButton.h"

namespace shell {

class NavigationView : public engine::Component, public core::IMessageListener {
 public:
  // Height of the bar above the safe area, and of the button row's centre line (design units).
  static constexpr float kBackgroundOffset = 140;
  static constexpr float kButtonLayerY = 80;
  static constexpr float kButtonY = 40;  // the buttons' anchored height in their layer

  // ---- set by the prefab ----------------------------------------------------
  engine::RectTransform* backgroundRect = nullptr;
  engine::RectTransform* buttonLayer = nullptr;

  // The anchored x of button i (0, 1, 2) for a design width and a button layer width.
  static float ButtonX(float resolutionWidth, float layerWidth, int i);

  void Init();
  ViewType currentView() const { return focusedView_; }
  void SetCurrentView(ViewType view);
  NavigationButton* button(ViewType view) const;

  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override;
  std::shared_ptr<const engine::LifeToken> lifeToken() const override { return sceneObject().lifeToken(); }

 private:
  std::map<ViewType, NavigationButton*> buttons_;
  ViewType focusedView_ = ViewType::None;
  bool registered_ = false;
};

}  // namespace shell
