/*
 * Change plans a count, StartAnimation shows its current value and launches Tick, and Tick steps
 * current_ and redraws through SetNumber until the target is reached. Calling Change alone starts
 * no routine, but a Tick already running reads the step and target afresh each time and so follows
 * the new plan. Each slot owns two glyphs, one shown and one spare, which trade places whenever
 * its digit changes.
 */
#include "ui/AnimatedNumber.h"

#include <algorithm>
#include <cmath>

#include "core/Utils.h"
#include "platform/engine/ui/RectTransform.h"

namespace ui {

void AnimatedNumber::Awake() {
  if (_numbers.empty() || _unactiveNumbers.empty()) return;
  engine::Color colour = core::Utils::ColorFromHexString(_color);
  for (auto* w : _words) {
    if (!w) continue;
    w->color = colour;
    w->SetFontStyle(engine::FontStyle::Bold);
    w->SetFontSize(30);
  }
  glyphOffset_ = {20, 41};
}

// Counts on from the value now displayed with the last duration given. A repeated target changes
// nothing; when no count is running, StartAnimation must follow.
void AnimatedNumber::SetNumberTarget(int value) {
  if (value != target_) Change(current_, value, duration_);
}

// The duration is stored even when the rest is skipped because the same count is already running.
void AnimatedNumber::Change(int from, int to, float duration) {
  duration_ = duration;
  if (running_ && from == start_ && to == target_) return;
  // different_ still describes the previous count here. If 0 to 10 is running and 10 to 20 is
  // asked for, the count carries on from where it is, and the difference becomes 20, measured from
  // the old start.
  bool sameDirection = (to - from > 0 && different_ > 0) || (to - from < 0 && different_ < 0);
  if (!(running_ && from == target_ && sameDirection)) {
    current_ = from;
    start_ = from;
  }
  target_ = to;
  different_ = static_cast<float>(to - start_);
  // With no time to count in (zero or negative duration) the tick count
  // would be zero and the step undefined: the count ends in one tick.
  float ticks = duration > 0 ? duration / _rollingDuration : 1.0f;
  // Rounds towards positive infinity: 100 over 30 ticks gives steps of 4, but -100 gives -3.
  step_ = static_cast<int>(std::ceil(different_ / std::max(ticks, 1.0f)));
  // A short way down, such as -10 over 30 ticks, rounds to 0 and would never arrive; -1 keeps it
  // moving.
  if (step_ == 0 && different_ <= 0) step_ = -1;
  running_ = true;
}

void AnimatedNumber::StartAnimation() {
  if (!running_) return;
  SetNumber(current_);
  // Two Ticks at once would both advance current_.
  if (routine_) StopRoutine(routine_);
  routine_ = StartRoutine(Tick());
}

engine::Routine AnimatedNumber::Tick() {
  while (true) {
    // Clamping makes the last step land exactly on the target, which the equality test below
    // relies on: 0 to 10 by 4 goes 4, 8, 10.
    current_ = step_ > 0 ? std::min(current_ + step_, target_) : std::max(current_ + step_, target_);
    SetNumber(current_);
    if (current_ == target_) {
      // Cleared before the callback, so that OnComplete can prepare and start another count
      // without its state being wiped afterwards.
      running_ = false;
      routine_ = {};
      if (OnComplete) OnComplete();
      co_return;
    }
    co_await engine::WaitForSeconds(_rollingDuration);
  }
}

void AnimatedNumber::SetNumber(int value) {
  if (dummy) dummy->SetActive(!dummy->activeSelf());
  std::string digits = std::to_string(value);
  // Puts the units first to match the slots: 407 becomes "704".
  std::reverse(digits.begin(), digits.end());
  // Brings glyphs still rolling to their end positions before they are placed anew.
  for (auto& t : tweens_)
    if (t && t->IsActive()) t->Complete();
  tweens_.clear();
  size_t slots = std::min({_numbers.size(), _unactiveNumbers.size(), _containers.size()});
  for (size_t i = 0; i < slots; ++i) {
    if (i >= digits.size()) {
      // Every slot from here on is empty now, not only this one (a number
      // may lose several digits at once).
      for (size_t j = i; j < slots; ++j)
        if (_containers[j] && _containers[j]->activeSelf()) _containers[j]->SetActive(false);
      break;
    }
    if (_containers[i] && !_containers[i]->activeSelf()) _containers[i]->SetActive(true);
    engine::Text* spare = _unactiveNumbers[i];
    engine::Text* shown = _numbers[i];
    if (!spare || !shown) continue;
    spare->SetText(std::string(1, digits[i]));
    auto& spareRect = spare->rectTransform();
    auto& shownRect = shown->rectTransform();
    float y = step_ >= 0 ? glyphOffset_.y : -glyphOffset_.y;
    spareRect.SetAnchoredPosition({spareRect.anchoredPosition().x, y});
    shownRect.SetAnchoredPosition({spareRect.anchoredPosition().x, 0});
    // An unchanged digit neither rolls nor swaps: from 129 to 130 the hundreds stay still.
    if (spare->text() == shown->text()) continue;
    double delay = _delay * static_cast<double>(i);
    // Higher slots start later but all finish together: by default slot 2 waits 0.016 s and rolls
    // for 0.034 s, 0.05 s in total.
    double length = _rollingDuration - delay;
    auto out = engine::Tweens::AnchorPosY(shownRect, step_ >= 0 ? -glyphOffset_.y : glyphOffset_.y, length);
    out->SetDelay(delay).SetEase(engine::Ease::InOutSine);
    auto in = engine::Tweens::AnchorPosY(spareRect, 0, length);
    in->SetDelay(delay).SetEase(engine::Ease::InOutSine);
    tweens_.push_back(out);
    tweens_.push_back(in);
    // Keeps _numbers pointing at the glyph that ends up visible.
    std::swap(_numbers[i], _unactiveNumbers[i]);
  }
}

// Blank texts make the next digits differ from what is shown, so they roll in. Only the units
// container stays active, and duration_ is kept.
void AnimatedNumber::Reset() {
  if (dummy) dummy->SetActive(false);
  size_t slots = std::min({_numbers.size(), _unactiveNumbers.size(), _containers.size()});
  for (size_t i = 0; i < slots; ++i) {
    if (_containers[i]) _containers[i]->SetActive(false);
    if (_numbers[i]) _numbers[i]->SetText("");
    if (_unactiveNumbers[i]) _unactiveNumbers[i]->SetText("");
  }
  if (slots > 0 && _containers[0]) _containers[0]->SetActive(true);
  running_ = false;
  current_ = start_ = step_ = target_ = 0;
  different_ = 0;
  tweens_.clear();
}

}  // namespace ui
