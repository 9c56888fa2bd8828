/*
 * Shows the reset button after the picture's scale changes and fades it out when the scale is
 * reset, both driven by bus messages. Listening starts only once boot has completed. A click is
 * turned into the button's own event, which bubbles up from its node.
 */
#include "game/buttons/GameViewResetButton.h"

#include "core/Boot.h"
#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"

namespace game {

namespace {
constexpr double kFadeSeconds = 0.2;
}

GameViewResetButton::GameViewResetButton() {
  ui::NodeHandlers::Declare<GameViewResetButton>(
      [](auto& t) { t.Add("ClickEvent", &GameViewResetButton::OnClickEvent); });
}

// The fade's completion callback uses this object, so a running fade must not outlive it.
GameViewResetButton::~GameViewResetButton() {
  if (fade_) fade_->Kill();
}

void GameViewResetButton::Awake() {
  if (MyIamge) MyIamge->color.a = 0;
  shown_ = false;
  // The button's object may be this one: switching it off waits until the registration has begun.
  Register().Forget();
  target().SetActive(false);
}

engine::Task<> GameViewResetButton::Register() {
  // The button may be destroyed while boot is awaited. The token is held by the coroutine itself,
  // so it can be checked before any member is touched.
  auto life = sceneObject().lifeToken();
  co_await core::Boot::complete();
  if (life->destroyed) co_return;
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->AddListener(*this);
}

std::vector<core::HandlerTuple> GameViewResetButton::GetInterested() {
  return {{core::BusMessageTypes::GameViewScaleChanged, [this](core::BusMessage&) { OnScaleChanged(); }},
          {core::BusMessageTypes::GameViewScaleReset, [this](core::BusMessage&) { OnScaleReset(); }}};
}

// Tells the caller whether a running fade-out was cut short. shown_ cannot tell, since it stays
// true until the fade-out completes.
bool GameViewResetButton::StopFade() {
  bool wasFadingOut = fade_ && fade_->IsActive() && fadingOut_;
  if (fade_) fade_->Kill();
  fade_.reset();
  fadingOut_ = false;
  return wasFadingOut;
}

void GameViewResetButton::OnScaleChanged() {
  bool stoppedFadeOut = StopFade();
  if (shown_ && !stoppedFadeOut) return;
  shown_ = true;
  target().SetActive(true);
  if (MyIamge) fade_ = engine::Tweens::Fade(*MyIamge, 1, kFadeSeconds);
}

void GameViewResetButton::OnScaleReset() {
  StopFade();
  if (!MyIamge) {
    target().SetActive(false);
    shown_ = false;
    return;
  }
  fadingOut_ = true;
  fade_ = engine::Tweens::Fade(*MyIamge, 0, kFadeSeconds);
  // The object is switched off only at the end, so the fade remains visible.
  fade_->OnComplete([this] {
    fadingOut_ = false;
    target().SetActive(false);
    shown_ = false;
  });
}

void GameViewResetButton::OnClickEvent(ui::NodeEvent& e, ui::Node& dispatcher) {
  e.captor = &dispatcher;
  auto* node = GetComponent<ui::NodeComponent>();
  if (!node) return;
  event_.captor = nullptr;
  event_.sender = &node->node();
  node->node().BubbleEvent(event_);
}

}  // namespace game
