#include "game/palette/GameViewPlanItem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/tween/SmoothDamp.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {

namespace {

// The selection and press scales.
constexpr double kSelectSeconds = 0.3;
constexpr double kHoldSeconds = 0.2;
// The eased fill: smooth-damp time and top speed (fill amount per second); it snaps when this close.
constexpr float kProgressSmoothTime = 0.2f;
constexpr float kProgressMaxSpeed = 4;
constexpr float kProgressSnap = 0.001f;
// The slide of AddXOffset: smooth-damp time, top speed (units per second), snap distance (units).
constexpr float kSlideSmoothTime = 0.25f;
constexpr float kSlideMaxSpeed = 3000;
constexpr float kSlideSnap = 1;
// The removal, seconds from its start, and its lift in units.
constexpr double kSquashEnd = 0.4;
constexpr double kLiftEnd = 0.8;
constexpr double kStretchEnd = 0.65;
constexpr double kTaskDone = 0.3;
constexpr double kRecentre = 0.7;
constexpr double kRemoveEnd = 1.0;
constexpr float kLift = 150;
// Hue window (fractions of a turn, 45° to 190°) in which light colours get the dark number.
constexpr float kLightHueMin = 0.125f;
constexpr float kLightHueMax = 0.5277778f;

void Hsv(engine::Color c, float& h, float& s, float& v) {
  float max = std::max({c.r, c.g, c.b}), min = std::min({c.r, c.g, c.b});
  v = max;
  float d = max - min;
  s = max > 0 ? d / max : 0;
  if (d <= 0) {
    h = 0;
    return;
  }
  if (max == c.r)
    h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
  else if (max == c.g)
    h = (c.b - c.r) / d + 2;
  else
    h = (c.r - c.g) / d + 4;
  h /= 6;
}

}  // namespace

engine::RectTransform& GameViewPlanItem::rect() const { return engine::RectTransformOf(sceneObject()); }

bool GameViewPlanItem::BrushEffectOn() {
  auto* config = core::Framework::globalConfig();
  return config ? config->coloringEffect.is_brush_open() : true;
}

void GameViewPlanItem::visible(bool value) {
  visible_ = value;
  if (group) group->alpha = value ? 1.0f : 0.0f;
}

void GameViewPlanItem::progress(float value) {
  progress_ = value;
  if (progresser) progresser->color.a = value < kProgressSnap ? 0.0f : 1.0f;
  if (!isActiveAndEnabled()) {
    displayedProgress_ = value;
    if (progresser) progresser->SetFillAmount(value);
    return;
  }
  if (!IsRoutineRunning(progressRoutine_)) progressRoutine_ = StartRoutine(ProgressRoutine());
}

engine::Routine GameViewPlanItem::ProgressRoutine() {
  while (displayedProgress_ != progress_) {
    float dt = static_cast<float>(engine::GameTime().deltaTime);
    displayedProgress_ = engine::SmoothDamp(displayedProgress_, progress_, progressVelocity_, kProgressSmoothTime,
                                            kProgressMaxSpeed, dt);
    // A lower target snaps at once; a higher one once it is close.
    if (progress_ - displayedProgress_ < kProgressSnap) {
      displayedProgress_ = progress_;
      progressVelocity_ = 0;
    }
    if (progresser) progresser->SetFillAmount(displayedProgress_);
    if (displayedProgress_ == progress_) break;
    co_await engine::WaitForNextFrame();
  }
}

int GameViewPlanItem::index() const {
  if (!text) return 0;
  int n = 0;
  const std::string& s = text->text();
  std::from_chars(s.data(), s.data() + s.size(), n);
  return n;
}

void GameViewPlanItem::index(int value) {
  if (text) text->SetText(std::to_string(value));
}

engine::Color GameViewPlanItem::color() const {
  engine::Color c = background ? background->color : engine::Color::white();
  c.a = group ? group->alpha : 1;
  return c;
}

void GameViewPlanItem::color(engine::Color value) {
  if (background) background->color = engine::Color(value.r, value.g, value.b, background->color.a);
  if (group) group->alpha = value.a;
}

engine::Color GameViewPlanItem::fillColor() const { return colorPalette ? colorPalette->color : engine::Color::white(); }

engine::Color GameViewPlanItem::LabelColorFor(engine::Color c) {
  float h, s, v;
  Hsv(c, h, s, v);
  bool light = (h > kLightHueMin && h < kLightHueMax) ? (v > 0.95f || (v > 0.8f && s < 0.6f)) : (s < 0.2f && v > 0.8f);
  return light ? kDarkLabel : engine::Color::white();
}

void GameViewPlanItem::fillColor(engine::Color value) {
  if (colorPalette) colorPalette->color = value;
  if (text) text->color = LabelColorFor(value);
  if (progresser) progresser->color = engine::Color(value.r * 0.6f, value.g * 0.6f, value.b * 0.6f, progresser->color.a);
}

void GameViewPlanItem::font(std::shared_ptr<engine::Font> value) {
  if (text) text->SetFont(std::move(value));
}

int GameViewPlanItem::renderOrder() const { return sceneObject().GetSiblingIndex(); }
void GameViewPlanItem::renderOrder(int siblingIndex) { sceneObject().SetSiblingIndex(siblingIndex); }

void GameViewPlanItem::Init() {
  ScaleTo(normalScale, 0, engine::Ease::Linear);
  meshReady_ = true;
}

void GameViewPlanItem::ResetState() {
  rect().localScale = {normalScale, normalScale, 1};
  StopAllRoutines();
  progressRoutine_ = positionRoutine_ = keepXRoutine_ = {};
  if (scaleTween_) scaleTween_->Kill();
  if (removeSequence_) removeSequence_->Kill();
  progress_ = 0;
  displayedProgress_ = 0.001f;
  if (progresser) progresser->SetFillAmount(0.001f);
  color(engine::Color::white());
  selected_ = false;
}

void GameViewPlanItem::ScaleTo(float scale, double duration, engine::Ease ease) {
  if (scaleTween_) scaleTween_->Kill();
  scaleTween_.reset();
  if (duration <= 0) {
    rect().localScale = {scale, scale, 1};
    return;
  }
  scaleTween_ = engine::Tweens::Scale(rect(), scale, duration);
  scaleTween_->SetEase(ease);
}

void GameViewPlanItem::Select(bool withAnimation) {
  selected_ = true;
  ScaleTo(selectedScale, withAnimation ? kSelectSeconds : 0, engine::Ease::OutBack);
}

void GameViewPlanItem::Unselect(bool withAnimation) {
  selected_ = false;
  ScaleTo(normalScale, withAnimation ? kSelectSeconds : 0, engine::Ease::OutBack);
}

void GameViewPlanItem::Hold() {
  ScaleTo((selected_ ? selectedScale : normalScale) * holdScaleFactor, kHoldSeconds, engine::kDefaultEase);
}

void GameViewPlanItem::Release() {
  ScaleTo(selected_ ? selectedScale : normalScale, kHoldSeconds, engine::Ease::OutBack);
}

void GameViewPlanItem::StopPositionAnimation() {
  if (positionRoutine_) StopRoutine(positionRoutine_);
  positionRoutine_ = {};
}

void GameViewPlanItem::AddXOffset(float offset) {
  auto& rt = rect();
  if (!BrushEffectOn() || !isActiveAndEnabled()) {
    engine::Vector3 p = rt.localPosition();
    p.x += offset;
    rt.SetLocalPosition(p);
    return;
  }
  if (!IsRoutineRunning(positionRoutine_)) {
    targetX_ = currentX_ = rt.localPosition().x;
    positionVelocity_ = 0;
    targetX_ += offset;
    positionRoutine_ = StartRoutine(PositionRoutine());
    return;
  }
  targetX_ += offset;
}

engine::Routine GameViewPlanItem::PositionRoutine() {
  while (true) {
    float dt = static_cast<float>(engine::GameTime().deltaTime);
    currentX_ = engine::SmoothDamp(currentX_, targetX_, positionVelocity_, kSlideSmoothTime, kSlideMaxSpeed, dt);
    if (std::fabs(targetX_ - currentX_) < kSlideSnap) currentX_ = targetX_;
    engine::Vector3 p = rect().localPosition();
    p.x = currentX_;
    rect().SetLocalPosition(p);
    if (currentX_ == targetX_) break;
    co_await engine::WaitForNextFrame();
  }
  positionRoutine_ = {};
}

void GameViewPlanItem::ChangePivot(engine::Vector2 pivot, bool fixPosition) {
  auto& rt = rect();
  engine::Vector2 size = rt.size(), old = rt.pivot;
  rt.pivot = pivot;
  if (fixPosition) {
    engine::Vector3 p = rt.localPosition();
    p.x += (size.x * pivot.x - size.x * old.x) * rt.localScale.x;
    p.y += (size.y * pivot.y - size.y * old.y) * rt.localScale.y;
    rt.SetLocalPosition(p);
  }
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(text), static_cast<engine::Graphic*>(colorPalette),
                             static_cast<engine::Graphic*>(progresser), static_cast<engine::Graphic*>(shadow),
                             static_cast<engine::Graphic*>(background)})
    if (g) g->SetVerticesDirty();
}

engine::Routine GameViewPlanItem::KeepWorldX(float worldX) {
  while (true) {
    co_await engine::WaitForEndOfFrame();
    engine::Vector3 p = rect().position();
    p.x = worldX;
    rect().SetPosition(p);
  }
}

engine::Task<> GameViewPlanItem::PlayRemoveAnimation() {
  StopPositionAnimation();
  ChangePivot({0.5f, 0}, true);
  keepXRoutine_ = StartRoutine(KeepWorldX(rect().position().x));
  sceneObject().SetSiblingIndex(999);
  auto& rt = rect();
  const float s = selectedScale;
  // The lift is added to a remembered y, which the re-centring at 0.7 s corrects by the shift the pivot causes.
  auto baseY = std::make_shared<float>(rt.anchoredPosition().y);
  auto lift = std::make_shared<float>(0);
  engine::CompletionSource<> halfway;
  if (removeSequence_) removeSequence_->Kill();
  auto seq = engine::Tweens::NewSequence();
  seq->SetLink(sceneObject());
  seq->Insert(0, engine::Tweens::ScaleY(rt, s * 0.7f, kSquashEnd)->SetEase(engine::Ease::InBack));
  seq->Insert(0, engine::Tweens::ScaleX(rt, s * 1.2f, kSquashEnd)->SetEase(engine::Ease::InBack));
  auto* self = this;
  seq->Insert(kSquashEnd, engine::Tweens::To([lift] { return *lift; },
                                             [&rt, lift, baseY](float v) {
                                               *lift = v;
                                               rt.SetAnchoredPosition({rt.anchoredPosition().x, *baseY + v});
                                             },
                                             kLift, kLiftEnd - kSquashEnd)
                              ->SetEase(engine::Ease::OutSine));
  seq->Insert(kSquashEnd, engine::Tweens::ScaleY(rt, s * 1.1f, kStretchEnd - kSquashEnd)->SetEase(engine::Ease::OutCubic));
  seq->Insert(kSquashEnd, engine::Tweens::ScaleX(rt, s * 0.9f, kStretchEnd - kSquashEnd)->SetEase(engine::Ease::OutCubic));
  seq->InsertCallback(kTaskDone, [halfway]() mutable { halfway.TrySetResult(); });
  seq->InsertCallback(kRecentre, [self, &rt, baseY] {
    float before = rt.anchoredPosition().y;
    self->ChangePivot({0.5f, 0.5f}, true);
    *baseY += rt.anchoredPosition().y - before;
  });
  seq->Insert(kRecentre, engine::Tweens::Scale(rt, engine::Vector3{s * 1.5f, s * 1.5f, 1}, kRemoveEnd - kRecentre)
                             ->SetEase(engine::Ease::OutCubic));
  if (group)
    seq->Insert(kRecentre, engine::Tweens::To([g = group] { return g->alpha; }, [g = group](float a) { g->alpha = a; },
                                              0.0f, kRemoveEnd - kRecentre));
  seq->AppendCallback([self] {
    self->visible(false);
    self->StopAllRoutines();
    self->progressRoutine_ = self->positionRoutine_ = self->keepXRoutine_ = {};
  });
  removeSequence_ = seq;
  co_await halfway.GetTask();
}

}  // namespace game
