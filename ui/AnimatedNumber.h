#pragma once
// An integer shown as a row of digit slots that counts from one value to
// another like an odometer: equal steps at a fixed tick, each changed digit
// rolling in from above (counting up) or below (counting down).

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/Text.h"

namespace ui {

class AnimatedNumber : public engine::Component {
 public:
  // Slot 0 is the units.
  std::vector<engine::Text*> _numbers;
  std::vector<engine::Text*> _unactiveNumbers;
  std::vector<engine::SceneObject*> _containers;
  std::vector<engine::Text*> _words;
  std::string _color = "#FFFFFF";
  engine::SceneObject* dummy = nullptr;
  std::function<void()> OnComplete;
  float _rollingDuration = 0.05f;
  float _delay = 0.008f;

  // Prepares a count; a duration of zero or less reaches `to` in one tick.
  void Change(int from, int to, float duration);
  void StartAnimation();
  void Reset();
  void SetNumber(int value);

  int number() const { return target_; }
  void SetNumberTarget(int value);
  float duration() const { return duration_; }
  void SetDuration(float d) { duration_ = d; }
  float different() const { return different_; }
  int current() const { return current_; }
  int step() const { return step_; }
  bool running() const { return running_; }

 protected:
  void Awake() override;

 private:
  engine::Routine Tick();
  float duration_ = 1.5f;
  int current_ = 0, start_ = 0, target_ = 0, step_ = 0;
  float different_ = 0;
  bool running_ = false;
  engine::Vector2 glyphOffset_{0, 41};
  std::vector<engine::TweenPtr> tweens_;
  engine::RoutineHandle routine_;
};

}  // namespace ui
