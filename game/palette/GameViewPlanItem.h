#pragma once
// One swatch of the palette strip: a colour plan's colour, its number and how
// much of it is filled, drawn larger while selected. The strip
// (GameViewPlanItemView) owns a pool of them and places them in slots; the
// item only animates itself: selection scale, the press squeeze, the eased
// fill, the slide left when a swatch before it goes, and its own removal.
//
// Routines and tweens belong to the item's object, so they die with it.
// Main thread only.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Font;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class GameViewPlanItem : public engine::Component {
 public:
  // ---- Template fields ----
  engine::Text* text = nullptr;            // the number
  engine::Image* colorPalette = nullptr;   // the swatch
  engine::Image* progresser = nullptr;     // filled image: the share of the plan filled
  engine::Image* shadow = nullptr;
  engine::Image* background = nullptr;
  std::shared_ptr<engine::Sprite> textureSourceSprite;
  engine::CanvasGroup* group = nullptr;    // the item's alpha (visible, fades)

  float selectedScale = 1.05f;
  float normalScale = 0.85f;
  float holdScaleFactor = 0.92f;

  // ---- Properties ----
  bool selected() const { return selected_; }
  void selected(bool value) { selected_ = value; }
  bool visible() const { return visible_; }
  // Alpha 1 or 0.
  void visible(bool value);
  float progress() const { return progress_; }
  // 0..1. Below 0.001 the fill is hidden. A lower value shows at once, a higher one eases in.
  void progress(float value);
  float displayedProgress() const { return displayedProgress_; }
  // The plan number, kept as the label's text.
  int index() const;
  void index(int value);
  engine::Color color() const;
  // The whole item's colour; its alpha also sets the item's alpha.
  void color(engine::Color value);
  engine::Color fillColor() const;
  // The swatch colour; the number turns dark grey on light colours, white otherwise.
  void fillColor(engine::Color value);
  void font(std::shared_ptr<engine::Font> value);
  int renderOrder() const;
  void renderOrder(int siblingIndex);
  bool meshReady() const { return meshReady_; }

  // The number's colour for a swatch colour.
  static engine::Color LabelColorFor(engine::Color swatch);
  static constexpr engine::Color kDarkLabel{67 / 255.0f, 67 / 255.0f, 67 / 255.0f, 1};

  // ---- Operations ----
  void Init();
  void ResetState();
  void Select(bool withAnimation);
  void Unselect(bool withAnimation);
  void Hold();
  void Release();
  // Plays the removal (1 s); the task completes 0.3 s in, so the strip can go on meanwhile.
  engine::Task<> PlayRemoveAnimation();
  // Slides left by `offset` (immediate without the brush effect); several calls add up.
  void AddXOffset(float offset);
  void StopPositionAnimation();
  // Moves the pivot; with `fixPosition` the item stays where it is on screen.
  void ChangePivot(engine::Vector2 pivot, bool fixPosition);

 private:
  engine::RectTransform& rect() const;
  void ScaleTo(float scale, double duration, engine::Ease ease);
  engine::Routine ProgressRoutine();
  engine::Routine PositionRoutine();
  engine::Routine KeepWorldX(float worldX);
  static bool BrushEffectOn();

  bool selected_ = true;
  bool visible_ = true;
  float progress_ = 0;
  float displayedProgress_ = 0;
  float progressVelocity_ = 0;
  bool meshReady_ = false;
  float targetX_ = 0, currentX_ = 0, positionVelocity_ = 0;
  engine::RoutineHandle progressRoutine_{}, positionRoutine_{}, keepXRoutine_{};
  engine::TweenPtr scaleTween_;
  std::shared_ptr<engine::Sequence> removeSequence_;
};

}  // namespace game
