/*
 * Turns each ShowToast message into one timed animation of the content rectangle. Waking hides the
 * content and starts waiting for the bus; once the view is registered there, messages reach Show,
 * which replaces any routine still pending. That routine fills in the text, waits for the end of
 * the frame and builds the sequence that raises, holds, lowers and finally hides the content.
 */
#include "ui/ToastView.h"

#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "ui/ResolutionService.h"
#include "ui/StartupWaits.h"

namespace ui {

std::vector<core::HandlerTuple> ToastView::GetInterested() {
  return {core::Handle<core::ShowToast>(core::BusMessageTypes::ShowToast, [this](core::ShowToast& m) {
    Show(m.toastText(), m.duration, m.offsetY);
  })};
}

void ToastView::Awake() {
  if (contentRect) contentRect->sceneObject().SetActive(false);
  attach_ = Attach();
  attach_.Forget();
}

// A false result from the wait ends the attach with no listener added.
engine::Task<> ToastView::Attach() {
  if (!co_await WaitForFrameworkAndService<core::BusService>(sceneObject().lifeToken())) co_return;
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->AddListener(*this);
}

void ToastView::KillSequence() {
  if (sequence_) sequence_->Kill();
  sequence_.reset();
}

void ToastView::Show(const std::string& text, float duration, float offsetY) {
  // A show still waiting for the end of its frame would otherwise build a
  // second sequence on the same rectangle.
  if (showRoutine_) StopRoutine(showRoutine_);
  showRoutine_ = StartRoutine(ShowWithText(text, duration, offsetY));
}

// The text is taken by value, so the coroutine keeps its own copy across its suspension.
engine::Routine ToastView::ShowWithText(std::string text, float duration, float offsetY) {
  KillSequence();
  if (!contentRect || !group || !uiText) co_return;
  group->alpha = 0;
  contentRect->SetAnchoredPosition({0, 0});
  auto& content = contentRect->sceneObject();
  content.SetActive(true);
  uiText->SetText(text);
  if (layout) layout->SetLayout();
  contentRect->ForceUpdateRectTransforms();
  co_await engine::WaitForEndOfFrame();

  content.SetActive(false);
  content.SetActive(true);
  float yMin = 0;
  // Without the resolution service the base stays 0, so the toast rests at offsetY alone; with
  // yMin 34 and offsetY 100 it rests at 134.
  if (auto* resolution = core::Framework::GetService<ResolutionService>()) yMin = resolution->GetSafeArea().yMin();
  KillSequence();
  auto seq = engine::Tweens::NewSequence();
  auto in = engine::Tweens::AnchorPosY(*contentRect, yMin + offsetY, 0.4);
  in->SetEase(engine::Ease::OutBack);
  auto fadeIn = engine::Tweens::Fade(*group, 1, 0.15);
  fadeIn->SetEase(engine::Ease::OutQuad);
  seq->Append(in).Join(fadeIn);
  seq->AppendInterval(duration);
  // Counted from the start of the sequence: with a duration of 2, the move out runs from 2.4 to
  // 2.8 and the fade from 2.65 to 2.8.
  double outStart = 0.4 + duration;
  auto out = engine::Tweens::AnchorPosY(*contentRect, 0, 0.4);
  out->SetEase(engine::Ease::InBack);
  seq->Append(out);
  auto fadeOut = engine::Tweens::Fade(*group, 0, 0.15);
  fadeOut->SetEase(engine::Ease::OutQuad);
  // The fade ends with the move.
  seq->Insert(outStart + 0.25, fadeOut);
  engine::SceneObject* contentObject = &content;
  seq->AppendCallback([contentObject] { contentObject->SetActive(false); });
  seq->SetLink(sceneObject());
  sequence_ = seq;
  showRoutine_ = {};
}

}  // namespace ui
