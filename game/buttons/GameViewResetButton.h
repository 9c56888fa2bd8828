#pragma once
// The button that zooms the canvas back to scale 1: shown only while the
// canvas is zoomed. It follows the zoom controller's GameViewScaleChanged
// (fade in, 0.2 s) and GameViewScaleReset (fade out, then off). Either
// message first stops a running fade without its completion, so a reset
// followed at once by a new zoom (a hint's focus, a pinch that ends within
// the fade) leaves the button shown.

#include <memory>

#include "core/IMessageListener.h"
#include "game/buttons/GameViewButtonEvents.h"
#include "platform/engine/Component.h"
#include "platform/engine/tween/Tween.h"
#include "ui/NodeEvent.h"

namespace engine {
class Image;
}

namespace game {

class GameViewResetButton : public engine::Component, public core::IMessageListener {
 public:
  GameViewResetButton();
  ~GameViewResetButton() override;

  engine::Image* MyIamge = nullptr;
  // The object switched on and off; null: this component's own object.
  engine::SceneObject* buttonObject = nullptr;

  bool shown() const { return shown_; }
  void OnClickEvent(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnScaleChanged();
  void OnScaleReset();

  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override;
  std::shared_ptr<const engine::LifeToken> lifeToken() const override { return sceneObject().lifeToken(); }

 protected:
  void Awake() override;

 private:
  engine::SceneObject& target() const { return buttonObject ? *buttonObject : sceneObject(); }
  engine::Task<> Register();
  // Kills a running fade without its completion; true when it was fading out.
  bool StopFade();

  GameViewResetButtonClickEvent event_;
  engine::TweenPtr fade_;
  bool fadingOut_ = false;
  bool shown_ = false;
};

}  // namespace game
