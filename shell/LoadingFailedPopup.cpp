/*
 * Drives the load-failure popup from show to hide. Showing starts a fade-in, clears the old
 * picture, picks the text and starts the thumbnail load; hiding fades out and then releases the
 * texture handler. shown_ changes at once while the fades lag behind, and the thumbnail task tests
 * it again after its wait. The buttons' click handlers just send a message and touch no popup
 * state.
 */
#include "shell/LoadingFailedPopup.h"

#include <cstring>

#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "data/images/Url.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "shell/SendMessage.h"
#include "platform/engine/tween/Tween.h"

namespace shell {

// Known terms give string literals. An unknown one comes back as the caller's own pointer, valid
// only as long as that string is.
const char* LoadingFailedPopup::TermText(const char* term) {
  if (std::strcmp(term, "10101") == 0) return "Loading failed. Please try again.";
  if (std::strcmp(term, "10185") == 0) return "No network connection. Please check your network and try again.";
  return term;
}

void LoadingFailedPopup::SetVisible(bool visible) {
  bool wasShown = shown_;
  shown_ = visible;
  // The old fade goes first: a fade-out left running would hide the popup again after a quick
  // re-show.
  if (fade_) fade_->Kill();
  fade_.reset();
  if (visible) {
    PopupBase::SetVisible(true);
    if (group) {
      group->alpha = 0;
      auto seq = engine::Tweens::NewSequence();
      seq->Append(engine::Tweens::Fade(*group, 1, kFadeSeconds));
      seq->SetLink(sceneObject());
      fade_ = seq;
    }
    if (image) image->SetTexture(nullptr);
    SetDetail();
    AsyncSetTexture().Forget();
    return;
  }
  // A second hide during the fade-out also lands here, since shown_ is already false, and closes
  // the popup without waiting.
  if (!wasShown || !group) {
    // The first hide at registration, or nothing to fade.
    PopupBase::SetVisible(false);
    handler_.Dispose();
    return;
  }
  auto seq = engine::Tweens::NewSequence();
  seq->Append(engine::Tweens::Fade(*group, 0, kFadeSeconds));
  seq->AppendCallback([this] {
    PopupBase::SetVisible(false);
    handler_.Dispose();
  });
  seq->SetLink(sceneObject());
  fade_ = seq;
}

void LoadingFailedPopup::SetDetail() {
  if (!text) return;
  if (engine::Device::Get().reachability != engine::NetworkReachability::NotReachable) {
    text->SetText(TermText("10101"));
  } else {
    text->SetText(TermText("10185"));
    engine::Log("检查网络");
  }
}

engine::Task<> LoadingFailedPopup::AsyncSetTexture() {
  auto life = sceneObject().lifeToken();
  try {
    const auto* url = std::any_cast<std::shared_ptr<data::Url>>(&data());
    if (!url || !*url) co_return;
    auto* images = core::Framework::GetService<data::ImageService>();
    if (!images) co_return;
    std::shared_ptr<data::Url> address = *url;
    // Releases the texture of the previous show before asking for the next.
    handler_.Dispose();
    handler_ = images->LoadTexture(address, false).GetTextureHandler();
    co_await handler_.loadTask();
    // The popup may be destroyed during the wait, so the token is tested before any member is
    // read.
    if (life->destroyed) co_return;
    const auto* now = std::any_cast<std::shared_ptr<data::Url>>(&data());
    if (now && *now == address && shown_ && image) image->SetTexture(handler_.texture());
  } catch (const std::exception& e) {
    engine::LogError(std::string("Loading failed popup: ") + e.what() + "\n" + engine::StackTraceOf(e));
  }
}

LoadingFailedRetryButton::LoadingFailedRetryButton() {
  ui::NodeHandlers::Declare<LoadingFailedRetryButton>(
      [](auto& t) { t.Add("ClickEvent", &LoadingFailedRetryButton::OnClickEvent); });
}

void LoadingFailedRetryButton::OnClickEvent(ui::NodeEvent&, ui::Node&) { SendMessage<core::RetryGameLoad>(); }

LoadingFailedCancelButton::LoadingFailedCancelButton() {
  ui::NodeHandlers::Declare<LoadingFailedCancelButton>(
      [](auto& t) { t.Add("ClickEvent", &LoadingFailedCancelButton::OnClickEvent); });
}

void LoadingFailedCancelButton::OnClickEvent(ui::NodeEvent&, ui::Node&) { SendMessage<core::CancelGameLoad>(); }

}  // namespace shell
