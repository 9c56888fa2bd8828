#pragma once
// One page button of the navigation bar. A tap clears the button's red-dot
// keys, hides its dot and bubbles ViewTypeChanged with its page from its node;
// the root view controller switches the page and the bar moves the focus
// here. Focus shows as a short frame animation, a springy scale, a white
// label and a raised icon. The red dots of the collections and daily buttons
// are set once per start, after the start-up completes.
//
// Red-dot preference keys: the name of the page's ViewType member followed by
// "_reddot", and the name followed by "reddot_showed" (DailyView_reddot,
// DailyViewreddot_showed). Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "game/view/ViewType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/SpriteAtlas.h"
#include "platform/engine/ui/Text.h"
#include "ui/NodeEvent.h"

namespace shell {

// Bubbled by the navigation buttons (and the gallery's "go" buttons) to ask for a page.
class ViewTypeChanged : public ui::NodeEventOf<ViewTypeChanged> {
 public:
  ViewType viewType = ViewType::None;
};

// The name of a ViewType member ("DailyView"), or "None" for values without one.
std::string ViewTypeName(ViewType type);
std::string RedDotKey(ViewType type);        // "DailyView_reddot"
std::string RedDotShowedKey(ViewType type);  // "DailyViewreddot_showed"

class NavigationButton : public engine::Component {
 public:
  NavigationButton();

  // ---- set by the prefab ----------------------------------------------------
  engine::Image* buttonImage = nullptr;
  engine::Text* viewName = nullptr;
  ViewType viewType = ViewType::None;
  engine::SceneObject* buttonBG = nullptr;  // shown while the press frames are past the first
  std::shared_ptr<engine::SpriteAtlas> frameAnimation;
  engine::SceneObject* reddot = nullptr;

  // The sprite name of press frame `frame` for a page: "library01", "MyArt00", ...
  static std::string FrameName(ViewType type, int frame);

  static constexpr int kFrameCount = 2;
  // Icon positions in the button, focused and resting (the collections icon keeps its own).
  static engine::Vector2 FocusedImagePosition(ViewType type, engine::Vector2 current);
  static engine::Vector2 RestingImagePosition(ViewType type, engine::Vector2 current);

  bool focused() const { return focused_; }
  void SetFocused(bool focused);
  bool playAnimation() const { return playAnimation_; }
  void SetPlayAnimation(bool play) { playAnimation_ = play; }
  engine::Color focusColor() const;
  void SetFocusColor(engine::Color color) { focusColorValue_ = color; }
  engine::Color normalColor() const { return normalColor_; }
  int frameIndex() const { return frameIndex_; }
  // Whether this start's red dot has been decided.
  bool redDotDecided() const { return redDotDecided_; }

  void OnClickEvent(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnPointerDownEvent(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnPointerUpEvent(ui::NodeEvent& e, ui::Node& dispatcher);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SetUpRedDot();
  void UpdateVisual(bool withAnimation);
  engine::Routine ShowClickEffectThenRedraw(bool withAnimation);
  engine::Routine FrameRoutine();
  void ClearRedDotKeys();

  std::vector<std::shared_ptr<engine::Sprite>> frameSprites_;
  int frameIndex_ = 0;
  ViewTypeChanged changed_;
  engine::Color normalColor_{0.478f, 0.478f, 0.478f, 1};  // #7A7A7A
  engine::Color focusColorValue_ = engine::Color::white();
  bool playAnimation_ = true;
  bool focused_ = false;
  engine::SceneObject* clickEffect_ = nullptr;
  std::shared_ptr<engine::Tween> focusTween_;
  std::shared_ptr<engine::Tween> pointerDownTween_;
  std::shared_ptr<engine::Tween> pointerUpTween_;
  engine::RoutineHandle visualRoutine_;
  engine::RoutineHandle frameRoutine_;
  bool redDotDecided_ = false;
  double redDotDueAt_ = -1;
};

}  // namespace shell
