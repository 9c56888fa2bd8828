/*
 * Runs one navigation button: its tap and press reactions, its focus look and its red dot. A tap
 * only bubbles a request; the focus change comes back through SetFocused, which starts a routine
 * that redraws the label and icon and in turn starts a second one that steps the press frames.
 * Both routines read focused_ as they run, so the flag is set before they start. The red dot runs
 * separately: Update waits for the start-up to complete and decides the dot once, and a tap or
 * gained focus clears its stored flags.
 */
#include "shell/NavigationButton.h"

#include <cstdio>

#include "core/Boot.h"
#include "core/Booter.h"
#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/FrameLoop.h"

namespace shell {

namespace {

constexpr int kRedDotDelayMs = 100;    // after the start-up completes
constexpr double kClickEffectSeconds = 0.1;  // the click effect shows before the redraw
constexpr float kFocusStartScale = 0.6f;
constexpr double kFocusTweenSeconds = 0.7;
constexpr float kFocusElasticAmplitude = 1.05f;
constexpr float kFocusElasticPeriod = 0.4f;
constexpr float kPressedScale = 0.95f;
constexpr double kPressSeconds = 0.1;

engine::Prefs& P() { return engine::Prefs::Get(); }

}  // namespace

// A value that matches no case comes back as its decimal number, so 42 would give "42". The names
// are part of the saved red-dot keys, so changing one cuts the link to flags already stored.
std::string ViewTypeName(ViewType type) {
  switch (type) {
    case ViewType::None: return "None";
    case ViewType::NavigationView: return "NavigationView";
    case ViewType::CollectionView: return "CollectionView";
    case ViewType::LibraryView: return "LibraryView";
    case ViewType::DailyView: return "DailyView";
    case ViewType::GalleryView: return "GalleryView";
    case ViewType::GameView: return "GameView";
    case ViewType::BannerSlider: return "BannerSlider";
    case ViewType::SettingView: return "SettingView";
    case ViewType::AchievementPopup: return "AchievementPopup";
    case ViewType::collection: return "collection";
  }
  return std::to_string(static_cast<int>(type));
}

std::string RedDotKey(ViewType type) { return ViewTypeName(type) + "_reddot"; }
std::string RedDotShowedKey(ViewType type) { return ViewTypeName(type) + "reddot_showed"; }

// Pages without frames of their own get the base Error; DailyView with frame 1 gives daily01,
// CollectionView with frame 0 gives collection-4x_00.
std::string NavigationButton::FrameName(ViewType type, int frame) {
  const char* base = "Error";
  switch (type) {
    case ViewType::CollectionView: base = "collection-4x_"; break;
    case ViewType::LibraryView: base = "library"; break;
    case ViewType::DailyView: base = "daily"; break;
    case ViewType::GalleryView: base = "MyArt"; break;
    default: break;
  }
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", frame);
  return base + std::string(digits);
}

engine::Vector2 NavigationButton::FocusedImagePosition(ViewType type, engine::Vector2 current) {
  switch (type) {
    case ViewType::LibraryView: return {5, 15};
    case ViewType::DailyView: return {8, 16};
    case ViewType::GalleryView: return {0, 12};
    default: return current;
  }
}

// Resting is lower than focused: by 7 units for library and daily, by 9 for gallery.
engine::Vector2 NavigationButton::RestingImagePosition(ViewType type, engine::Vector2 current) {
  switch (type) {
    case ViewType::LibraryView: return {5, 8};
    case ViewType::DailyView: return {6, 9};
    case ViewType::GalleryView: return {0, 3};
    default: return current;
  }
}

NavigationButton::NavigationButton() {
  ui::NodeHandlers::Declare<NavigationButton>([](auto& t) {
    t.Add("ClickEvent", &NavigationButton::OnClickEvent)
        .Add("PointerDownEvent", &NavigationButton::OnPointerDownEvent)
        .Add("PointerUpEvent", &NavigationButton::OnPointerUpEvent);
  });
}

engine::Color NavigationButton::focusColor() const {
  engine::Log("Color!!");
  return focusColorValue_;
}

void NavigationButton::Awake() {
  if (buttonImage) {
    auto& rt = buttonImage->rectTransform();
    focusTween_ = engine::Tweens::Scale(rt, 1.0f, kFocusTweenSeconds);
    focusTween_->SetEase(engine::Ease::OutElastic, kFocusElasticAmplitude, kFocusElasticPeriod);
    // Kept after finishing, because SetFocused restarts this same tween when the button gains
    // focus.
    focusTween_->SetKillOnFinish(false);
    focusTween_->SetLink(sceneObject());
    focusTween_->Pause();
  }
  frameSprites_.clear();
  // A missing atlas still yields one null entry per frame, so frameIndex_ stays a valid index and
  // FrameRoutine just skips the sprite.
  for (int i = 0; i < kFrameCount; ++i)
    frameSprites_.push_back(frameAnimation ? frameAnimation->GetSprite(FrameName(viewType, i)) : nullptr);
  clickEffect_ = sceneObject().Find("ClickEffect");
  if (clickEffect_) {
    clickEffect_->SetSiblingIndex(1);
    clickEffect_->SetActive(false);
  }
  UpdateVisual(true);
}

// The red dot is decided once, 100 ms after the start-up has completed.
void NavigationButton::Update() {
  if (redDotDecided_) return;
  if (!core::Boot::complete().IsDone()) return;
  double now = engine::FrameLoop::Current().time().time;
  // A negative value means no deadline yet; start-up first seen complete at 12.0 s gives 12.1 s,
  // and the dot is set up on the first update from then on.
  if (redDotDueAt_ < 0) redDotDueAt_ = now + kRedDotDelayMs / 1000.0;
  if (now < redDotDueAt_) return;
  redDotDecided_ = true;
  SetUpRedDot();
}

void NavigationButton::SetUpRedDot() {
  if (!reddot) return;
  auto* config = core::Framework::globalConfig();
  auto* booter = core::Booter::Instance();
  bool firstStartOfDay = booter && booter->isDailyGameSetup;
  switch (viewType) {
    case ViewType::CollectionView:
      if (config && config->remote_CollectionReddotShow() == 1 && firstStartOfDay) {
        P().SetInt(RedDotKey(viewType), 1);
        reddot->SetActive(true);
      } else {
        reddot->SetActive(false);
      }
      break;
    case ViewType::DailyView:
      if (config && config->remote_DailyReddotShow() == 1 && firstStartOfDay) {
        P().SetInt(RedDotKey(viewType), 1);
        P().SetInt(RedDotShowedKey(viewType), 1);
        reddot->SetActive(true);
      } else {
        // The stored flag keeps the dot lit on later starts until a tap or focus resets it; the
        // collections dot has no such memory.
        reddot->SetActive(P().GetInt(RedDotShowedKey(viewType), 0) == 1);
      }
      break;
    default:
      reddot->SetActive(false);
      break;
  }
}

void NavigationButton::ClearRedDotKeys() {
  P().SetInt(RedDotKey(viewType), 0);
  P().SetInt(RedDotShowedKey(viewType), 0);
}

void NavigationButton::OnClickEvent(ui::NodeEvent&, ui::Node& dispatcher) {
  ClearRedDotKeys();
  if (reddot) reddot->SetActive(false);
  changed_.viewType = viewType;
  // The event object is a member reused for each tap, so a captor left by an earlier dispatch is
  // cleared before it bubbles again.
  changed_.captor = nullptr;
  changed_.sender = &dispatcher;
  dispatcher.BubbleEvent(changed_);
}

void NavigationButton::OnPointerDownEvent(ui::NodeEvent&, ui::Node&) {
  if (!buttonImage) return;
  if (!pointerDownTween_) {
    pointerDownTween_ = engine::Tweens::Scale(buttonImage->rectTransform(), kPressedScale, kPressSeconds);
    pointerDownTween_->SetKillOnFinish(false).SetLink(sceneObject());
  }
  // Both press tweens drive the same scale, so the opposite one is paused before this one
  // restarts.
  if (pointerUpTween_) pointerUpTween_->Pause();
  pointerDownTween_->Restart();
}

void NavigationButton::OnPointerUpEvent(ui::NodeEvent&, ui::Node&) {
  if (!buttonImage) return;
  if (!pointerUpTween_) {
    pointerUpTween_ = engine::Tweens::Scale(buttonImage->rectTransform(), 1.0f, kPressSeconds);
    pointerUpTween_->SetKillOnFinish(false).SetLink(sceneObject());
  }
  if (pointerDownTween_) pointerDownTween_->Pause();
  pointerUpTween_->Restart();
}

void NavigationButton::SetFocused(bool focused) {
  focused_ = focused;
  UpdateVisual(true);
  if (focused) ClearRedDotKeys();
  if (playAnimation_ && focused && buttonImage && focusTween_) {
    // Shrunk to 0.6 first, so the elastic tween has a distance to spring back over to 1.
    buttonImage->rectTransform().localScale = {kFocusStartScale, kFocusStartScale, kFocusStartScale};
    focusTween_->Restart();
  }
}

void NavigationButton::UpdateVisual(bool withAnimation) {
  // Only the newest redraw may run; an older one still in its 0.1 s wait would otherwise redraw a
  // second time.
  if (visualRoutine_ != engine::RoutineHandle{}) StopRoutine(visualRoutine_);
  visualRoutine_ = StartRoutine(ShowClickEffectThenRedraw(withAnimation));
}

engine::Routine NavigationButton::ShowClickEffectThenRedraw(bool withAnimation) {
  if (clickEffect_) clickEffect_->SetActive(focused_);
  if (focused_) co_await engine::WaitForSeconds(kClickEffectSeconds);
  if (withAnimation) {
    // Two frame routines at once would both step frameIndex_.
    if (frameRoutine_ != engine::RoutineHandle{}) StopRoutine(frameRoutine_);
    frameRoutine_ = StartRoutine(FrameRoutine());
  }
  if (viewName) viewName->color = focused_ ? focusColorValue_ : normalColor_;
  if (buttonImage) {
    if (buttonImage->sprite()) buttonImage->SetNativeSize();
    auto& rt = buttonImage->rectTransform();
    // The current position is passed in so that pages without fixed positions, such as
    // collections, keep theirs.
    rt.SetAnchoredPosition(focused_ ? FocusedImagePosition(viewType, rt.anchoredPosition())
                                    : RestingImagePosition(viewType, rt.anchoredPosition()));
  }
  if (reddot && reddot->activeSelf()) reddot->SetActive(false);
}

// Moves frameIndex_ one step per rendered frame, towards 1 when focused and 0 when not. From 0
// with focus: frame 0 shows, the index becomes 1, and after the frame ends frame 1 shows with the
// background on and the routine stops. The index outlives the routine, so a reversal continues
// from where it stands.
engine::Routine NavigationButton::FrameRoutine() {
  while (true) {
    if (buttonImage && frameIndex_ < static_cast<int>(frameSprites_.size()) && frameSprites_[frameIndex_])
      buttonImage->SetSprite(frameSprites_[frameIndex_]);
    if (buttonBG) buttonBG->SetActive(frameIndex_ > 0);
    bool atEnd = focused_ ? frameIndex_ >= kFrameCount - 1 : frameIndex_ <= 0;
    if (atEnd) {
      if (buttonImage && buttonImage->sprite()) buttonImage->SetNativeSize();
      co_return;
    }
    frameIndex_ += focused_ ? 1 : -1;
    co_await engine::WaitForEndOfFrame();
  }
}

}  // namespace shell
