/*
 * Runs the loading view: fades it in and out, loops the pen drawing, counts the progress up and
 * picks a tip. SetVisible is the hub; a show lays out the view, reads the pen's path, builds the
 * loop and chooses a tip, while a hide fades everything out and then resets it for the next show.
 * Progress has two values: the download, messages and callers set the target, and Update moves the
 * shown figure towards it each frame. Tip counts are kept in the preferences between runs.
 */
#include "shell/LoadingViewNew.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "core/BusService.h"
#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "core/Messages.h"
#include "game/view/ThumbnailImageController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/StartupWaits.h"

namespace shell {

namespace {

constexpr int kPenPathPoints = 5;
// On a hide the delay runs before the fade, so the view is gone after 2 seconds in thumbnail mode
// and after 1 second in plain mode.
constexpr double kThumbnailFadeIn = 1.0, kPlainFadeIn = 0.3;
constexpr double kThumbnailFadeOut = 1.0, kThumbnailFadeOutDelay = 1.0;
constexpr double kPlainFadeOut = 0.7, kPlainFadeOutDelay = 0.3;
// The drawing loop.
constexpr engine::Vector2 kMaskEnd{73, 247};
constexpr double kMaskMove = 2.5;
constexpr double kPenAlongPath = 2.0;
constexpr engine::Vector3 kPenTilt{0, 0, -33};
constexpr double kPause = 0.1;
constexpr double kRainbowFade = 0.8;
constexpr double kPenReturnAt = 2.8, kPenReturn = 1.0;
// Resting places between loads.
constexpr engine::Vector2 kPenRest{-71.76f, 50};
constexpr engine::Vector2 kMaskRest{-118, -26};
// Layout under the flying thumbnail.
constexpr float kProgressBelowThumbnail = 159, kSliderBelowProgress = 154, kTipBelowSlider = 96;
// Tips: the preference of the feature each of the first three tells about.
constexpr const char* kTipFeatureKeys[] = {"LongPressToSwitchColors", "ShowColoredPicsUsed", "MyArtDeleteUsed"};
constexpr int kMaxTipShows = 2;  // shown while showNum is at most this
const char* const kTipsKey = "TipsTextDicJSON";
const engine::Color kTipColour{0xDE / 255.0f, 0xAF / 255.0f, 0xAF / 255.0f, 1};  // #DEAFAF

engine::Prefs& P() { return engine::Prefs::Get(); }

// Gives 1 to 31 in local time, so the lastDay default of -1 matches no real day.
int TodayDayOfMonth() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mday;
}

// The record is two parallel arrays, "keys" and "values", paired by index. If the lengths differ,
// the shorter one counts: three keys and two values give two tips. An empty result tells ShowTip
// to start a new record.
std::vector<std::pair<int, TipsTextInf>> ReadTips() {
  std::vector<std::pair<int, TipsTextInf>> out;
  std::string text = P().GetString(kTipsKey, "");
  if (text.empty() || text == "{}") return out;
  // With exceptions turned off, broken text gives a discarded value, which the check below
  // catches.
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("keys") || !json.contains("values") ||
      !json["keys"].is_array() || !json["values"].is_array()) {
    // A damaged record must not break showing the view: start afresh.
    engine::LogWarning("Loading tips: the stored record does not read; starting a fresh one");
    return out;
  }
  auto& keys = json["keys"];
  auto& values = json["values"];
  size_t n = std::min(keys.size(), values.size());
  for (size_t i = 0; i < n; ++i) {
    TipsTextInf inf;
    if (values[i].is_object()) {
      inf.lastDay = values[i].value("lastDay", -1);
      inf.showNum = values[i].value("showNum", 0);
    }
    out.push_back({keys[i].is_number_integer() ? keys[i].get<int>() : static_cast<int>(i), inf});
  }
  return out;
}

// Writes the shape ReadTips expects; the order of the entries matters, because ShowTip finds a tip
// by its position.
void WriteTips(const std::vector<std::pair<int, TipsTextInf>>& tips) {
  nlohmann::json keys = nlohmann::json::array(), values = nlohmann::json::array();
  for (auto& [k, v] : tips) {
    keys.push_back(k);
    values.push_back({{"lastDay", v.lastDay}, {"showNum", v.showNum}});
  }
  P().SetString(kTipsKey, nlohmann::json{{"keys", keys}, {"values", values}}.dump());
}

}  // namespace

LoadingViewNew::~LoadingViewNew() {
  // Clears the pointer only if it is still this view, so a late destruction cannot drop a newer
  // instance.
  if (instance_ == this) instance_ = nullptr;
}

void LoadingViewNew::Awake() {
  if (group) group->alpha = 0;
  sceneObject().SetActive(false);
  // SetVisible writes the path by index, so the vector needs its full size before the first show.
  penPath_.assign(kPenPathPoints, engine::Vector3{});
  instance_ = this;
  if (m_BrushProgressSlider) m_BrushProgressSlider->SetFillAmount(1);
  attach_ = Attach();
  attach_.Forget();
}

engine::Task<> LoadingViewNew::Attach() {
  // The bus may not exist yet when the view awakes, so joining it waits; if the wait answers
  // false, the view never starts listening.
  if (!co_await ui::WaitForFrameworkAndService<core::BusService>(sceneObject().lifeToken())) co_return;
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->AddListener(*this);
}

std::vector<core::HandlerTuple> LoadingViewNew::GetInterested() {
  return {core::Handle<core::LoadingProgress>(core::BusMessageTypes::LoadingProgress,
                                              [this](core::LoadingProgress& m) { targetProgress_ = m.percent; })};
}

// Without a config the view falls back to plain mode.
bool LoadingViewNew::ThumbnailMode() const {
  auto* config = core::Framework::globalConfig();
  return config && config->loadingGradientOpen && !loadingPercentAnimation_;
}

void LoadingViewNew::SetImageVisable() {
  // The thumbnail controller of the shell's later screens makes the flying thumbnail opaque; nothing to do
  // while none is wired.
}

void LoadingViewNew::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  // Finishes the interrupted transition's task before a new one replaces it; otherwise code
  // waiting on the old fade would hang, since its callback is killed below.
  if (visibilityTask_) visibilityTask_->TrySetResult();
  visibilityTask_.emplace();
  auto finish = *visibilityTask_;
  // A killed fade-out also loses its end callback, which would otherwise deactivate a view that
  // has just been shown again.
  if (fadeSequence_) fadeSequence_->Kill();
  fadeSequence_.reset();
  bool thumbnail = ThumbnailMode();
  if (visible) {
    sceneObject().SetActive(true);
    Layout();
    // The hide fades this group to 0 and ResetAfterHide leaves it there, so the show has to
    // restore it.
    if (animeGroup) animeGroup->alpha = 1;
    if (group) {
      auto seq = engine::Tweens::NewSequence();
      seq->Append(engine::Tweens::Fade(*group, 1, thumbnail ? kThumbnailFadeIn : kPlainFadeIn));
      seq->AppendCallback([finish]() mutable { finish.TrySetResult(); });
      seq->SetLink(sceneObject());
      fadeSequence_ = seq;
    } else {
      finish.TrySetResult();
    }
    // Read on each show, after Layout and before BuildPenSequence uses the path. A null point
    // keeps its earlier value.
    for (int i = 0; i < kPenPathPoints && i < static_cast<int>(pathPointBox.size()); ++i)
      if (pathPointBox[i]) penPath_[i] = engine::RectTransformOf(*pathPointBox[i]).position();
    BuildPenSequence();
    ShowTip();
    return;
  }
  if (thumbnail)
    if (auto* bus = core::Framework::GetService<core::BusService>()) {
      core::LoadingThumbnailImageFade m;
      bus->SendMessage(m);
    }
  // Stops the loop from moving and fading the same images while the fade-out works on them;
  // ResetAfterHide kills it later.
  if (penSequence_) penSequence_->Pause();
  // Lets the figure run up to 100 during the fade: from 0 that takes eight updates.
  targetProgress_ = 100;
  auto seq = engine::Tweens::NewSequence();
  if (rainBowImage) seq->Insert(0, engine::Tweens::Fade(*rainBowImage, 0, 0.01));
  if (maskImage) seq->Insert(0, engine::Tweens::Fade(*maskImage, 0, 0.7));
  if (penImage) seq->Insert(0, engine::Tweens::Fade(*penImage, 0, 0.7));
  if (animeGroup) seq->Insert(0, engine::Tweens::Fade(*animeGroup, 0, 0.4));
  double delay = thumbnail ? kThumbnailFadeOutDelay : kPlainFadeOutDelay;
  double fade = thumbnail ? kThumbnailFadeOut : kPlainFadeOut;
  if (group) seq->Insert(delay, engine::Tweens::Fade(*group, 0, fade));
  // Placed at the exact end of the group's fade, so the object is not switched off while still
  // visible.
  seq->InsertCallback(delay + fade, [this, finish]() mutable {
    sceneObject().SetActive(false);
    finish.TrySetResult();
    ResetAfterHide();
  });
  seq->SetLink(sceneObject());
  fadeSequence_ = seq;
}

// Undoes what the drawing loop and the fade-out changed, once the view is inactive. The pen takes
// the mask's colour at full alpha, and both go back to their resting places.
void LoadingViewNew::ResetAfterHide() {
  if (rainBowImage) rainBowImage->color.a = 1;
  if (maskImage) maskImage->color.a = 1;
  if (penImage && maskImage) {
    engine::Color c = maskImage->color;
    c.a = 1;
    penImage->color = c;
  }
  if (maskImage) maskImage->rectTransform().SetAnchoredPosition(kMaskRest);
  if (penImage) {
    penImage->rectTransform().SetAnchoredPosition(kPenRest);
    penImage->rectTransform().SetLocalEulerAngles({0, 0, 0});
  }
  if (penSequence_) penSequence_->Kill();
  penSequence_.reset();
  // Both values go to zero together, so the next show counts from 0 and not from the 100 set by
  // the hide.
  targetProgress_ = 0;
  shownProgress_ = 0;
  if (progressText) progressText->SetText("0%");
  if (tipInstance_) tipInstance_->Destroy();
  tipInstance_ = nullptr;
}

void LoadingViewNew::Layout() {
  bool thumbnail = ThumbnailMode();
  if (progressText) progressText->sceneObject().SetActive(!thumbnail);
  if (!thumbnail || !_thumbnailImageController) return;
  // Each element hangs below the one before, starting from the thumbnail. With the thumbnail at y
  // 300, the figure goes to 141, the slider to -13 and the tip to -109.
  float y = engine::RectTransformOf(_thumbnailImageController->sceneObject()).anchoredPosition().y -
            kProgressBelowThumbnail;
  layoutCursor_ = {0, y, 0};
  if (progressText) progressText->rectTransform().SetAnchoredPosition({0, y});
  y -= kSliderBelowProgress;
  if (m_BrushProgressSlider) m_BrushProgressSlider->rectTransform().SetAnchoredPosition({0, y});
  y -= kTipBelowSlider;
  if (defTipsText) engine::RectTransformOf(*defTipsText).SetAnchoredPosition({0, y});
}

void LoadingViewNew::BuildPenSequence() {
  if (penSequence_) penSequence_->Kill();
  penSequence_.reset();
  if (!maskImage || !penImage || !rainBowImage) return;
  auto& mask = maskImage->rectTransform();
  auto& pen = penImage->rectTransform();
  auto eased = [](engine::TweenPtr t) {
    t->SetEase(engine::Ease::InOutQuad);
    return t;
  };
  // One round lasts 3.8 seconds. The mask moves from 0 to 2.5 while the pen follows its path and
  // tilts until 2.0; after the pause the rainbow fades from 2.6 to 3.4, and the pen returns from
  // 2.8 to 3.8. Insert takes absolute times, so a longer mask move also needs a later
  // kPenReturnAt.
  auto seq = engine::Tweens::NewSequence();
  seq->Append(eased(engine::Tweens::AnchorPos(mask, kMaskEnd, kMaskMove)));
  seq->Insert(0, eased(engine::Tweens::Path(pen, penPath_, kPenAlongPath)));
  seq->Insert(0, eased(engine::Tweens::Rotate(pen, kPenTilt, kPenAlongPath)));
  seq->AppendInterval(kPause);
  seq->Append(eased(engine::Tweens::Fade(*rainBowImage, 0, kRainbowFade)));
  seq->Insert(kPenReturnAt, eased(engine::Tweens::AnchorPos(pen, kPenRest, kPenReturn)));
  seq->Insert(kPenReturnAt, eased(engine::Tweens::Rotate(pen, {0, 0, 0}, kPenReturn)));
  engine::Image* rainbow = rainBowImage;
  // The round ends with the rainbow at alpha 0; this makes it visible again for the next one.
  seq->AppendCallback([rainbow] { rainbow->color.a = 1; });
  seq->SetLoops(-1);
  seq->SetKillOnFinish(false);
  seq->SetLink(sceneObject());
  penSequence_ = seq;
}

void LoadingViewNew::ShowTip() {
  // The default text is the fallback and stays on unless a tip takes its place below.
  if (defTipsText) defTipsText->SetActive(true);
  auto* config = core::Framework::globalConfig();
  if (!config || !config->loadingTipsShow) return;
  auto tips = ReadTips();
  // With no usable record, each template starts with a count of 0 and no last day.
  if (tips.empty())
    for (size_t i = 0; i < tipText.size(); ++i) tips.push_back({static_cast<int>(i), TipsTextInf{}});
  int day = TodayDayOfMonth();
  int winner = -1;
  // The limit of 3 is the length of kTipFeatureKeys, which is indexed here. The first match wins,
  // so lower numbers take precedence.
  for (int number = 0; number < static_cast<int>(tips.size()) && number < 3; ++number) {
    auto& inf = tips[number].second;
    // A tip qualifies while its feature is unused, it was not shown today and its count is 0, 1 or
    // 2. That allows three shows, after which the count is 3 and the next tip gets its turn.
    if (P().GetInt(kTipFeatureKeys[number], 0) == 0 && inf.lastDay != day && inf.showNum <= kMaxTipShows) {
      winner = number;
      break;
    }
  }
  if (winner < 0 || winner >= static_cast<int>(tipText.size()) || !tipText[winner] || !defTipsText) return;
  tips[winner].second.lastDay = day;
  tips[winner].second.showNum += 1;
  // Same parent and same rectangle as the default text, so the tip appears exactly in its place.
  auto* parent = defTipsText->parent();
  auto& instance = sceneObject().scene()->Instantiate(tipText[winner], parent);
  auto& from = engine::RectTransformOf(*defTipsText);
  auto& to = engine::RectTransformOf(instance);
  to.SetAnchors(from.anchorMin, from.anchorMax);
  to.sizeDelta = from.sizeDelta;
  to.SetAnchoredPosition(from.anchoredPosition());
  to.localScale = from.localScale;
  for (auto* text : instance.GetComponentsInChildren<engine::Text>(true)) text->color = kTipColour;
  tipInstance_ = &instance;
  defTipsText->SetActive(false);
  // Saved only once the tip is on screen; the early returns above leave the stored counts as they
  // were.
  WriteTips(tips);
}

// A target below the shown value is taken at once. Upwards, a gap of 16 or more moves by 15, a gap
// of 5 to 15 stops one short, and a smaller one closes fully: from 0 to 40 the figures are 15, 30,
// 39, 40.
int LoadingViewNew::StepProgress(int shown, int target) {
  if (shown > target) return target;
  int d = target - shown;
  if (d >= 16) return shown + 15;
  if (d >= 5) return shown + d - 1;
  return shown + d;
}

void LoadingViewNew::Update() {
  // The local pointer keeps the request alive if the loader swaps it meanwhile. Until the finish
  // flag is set, the download overwrites the target each frame: half done gives 40.
  if (auto request = engineHttpRequest(); request && !downloadFinishFlag.load())
    targetProgress_ = static_cast<int>(request->progress() * 80);
  shownProgress_ = StepProgress(shownProgress_, targetProgress_);
  if (progressText) progressText->SetText(std::to_string(shownProgress_) + "%");
  // The fill and the bar show what is left, not what is done: at 25 % f is 0.75 and the bar is
  // 475.5 wide.
  float f = 1 - shownProgress_ / 100.0f;
  if (m_BrushProgressSlider) m_BrushProgressSlider->SetFillAmount(f);
  if (progressBar) progressBar->rectTransform().sizeDelta = {f * kProgressBarWidth, kProgressBarHeight};
}

}  // namespace shell
