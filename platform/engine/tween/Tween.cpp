/*
 * Drives values along eased timelines. TweenRunner::Step advances the tweens it holds, Advance
 * adds the delta to a tween's position, and Render turns that absolute position into a loop number
 * and a local time for the subclass's ApplyAt to show. A Sequence is itself a tween whose ApplyAt
 * renders its children relative to their start times, so the runner must let go of those children.
 * The factories register each new tween with the current runner, and those for components also
 * link it to the scene object.
 */
#include "platform/engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LoopService.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {

// An empty function is accepted. Exceptions are logged here rather than passed up, so a throwing
// callback cannot keep Render's caller from finishing its own bookkeeping.
void SafeCall(const std::function<void()>& f) {
  if (!f) return;
  try {
    f();
  } catch (...) {
    Logger::Get().LogException(std::current_exception());
  }
}

template <class T, class... Args>
std::shared_ptr<T> Make(Args&&... args) {
  auto t = std::make_shared<T>(std::forward<Args>(args)...);
  // The runner shares ownership, so a tween goes on playing even if the caller drops the returned
  // pointer.
  TweenRunner::Current().Add(t);
  return t;
}

// Runs a callback once each time the timeline passes its place.
class CallbackTween final : public Tween {
 public:
  explicit CallbackTween(std::function<void()> f) : f_(std::move(f)) {}

 protected:
  double Duration() const override { return 0; }
  // A sequence renders this again on each step after its start, so fired_ limits it to one call.
  // The flag is set before the call, so re-entry cannot fire it twice.
  void ApplyAt(double) override {
    if (fired_) return;
    fired_ = true;
    SafeCall(f_);
  }
  // Replaces the default, which would call ApplyAt(0) and so run the callback while rewinding.
  void OnRewind() override { fired_ = false; }

 private:
  std::function<void()> f_;
  bool fired_ = false;
};

// Even-speed motion along a Catmull-Rom curve through the waypoints.
class PathTween final : public Tween {
 public:
  PathTween(RectTransform& rt, std::vector<Vector3> points, double duration)
      : rt_(&rt), points_(std::move(points)), duration_(duration) {}

 protected:
  double Duration() const override { return duration_; }
  void Begin() override {
    // The curve starts from the position held when the tween begins, after any delay, not when it
    // was created.
    std::vector<Vector3> w{rt_->position()};
    w.insert(w.end(), points_.begin(), points_.end());
    samples_.clear();
    lengths_.clear();
    // Clamping the index repeats the end points as outer control points: the first segment of w0,
    // w1, w2 uses w0, w0, w1, w2.
    auto at = [&](int i) { return w[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(w.size()) - 1))]; };
    samples_.push_back(w.front());
    for (int s = 0; s + 1 < static_cast<int>(w.size()); ++s) {
      Vector3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
      for (int k = 1; k <= kSamplesPerSegment; ++k) {
        float t = static_cast<float>(k) / kSamplesPerSegment, t2 = t * t, t3 = t2 * t;
        // The polynomial yields p1 at t = 0 and p2 at t = 1, so the curve passes through each
        // waypoint. The sample at t = 0 is left out because the previous segment already stored
        // it.
        samples_.push_back((p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                           0.5f);
      }
    }
    // lengths_[i] is the distance along the samples up to samples_[i]. Both lists keep the same
    // size, and the lengths never decrease, which the binary search in ApplyAt needs.
    lengths_.push_back(0);
    for (std::size_t i = 1; i < samples_.size(); ++i)
      lengths_.push_back(lengths_.back() + Vector3::Distance(samples_[i - 1], samples_[i]));
  }
  void ApplyAt(double local) override {
    // With no waypoints, or all of them at the start position, there is no length to travel, so
    // the last sample is used directly.
    if (samples_.size() < 2 || lengths_.back() <= 0) {
      if (!samples_.empty()) rt_->SetPosition(samples_.back());
      return;
    }
    // Easing is applied to distance rather than to the curve parameter, which keeps the speed even
    // across long and short segments. With lengths 0, 10, 30 and d = 20, the search finds index 2
    // and f = 0.5.
    float d = static_cast<float>(EasedFraction(local)) * lengths_.back();
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), d);
    // The clamp keeps a valid pair of samples when an ease overshoots; f then leaves 0…1 and the
    // point continues in a straight line past the end.
    std::size_t i = std::clamp<std::size_t>(static_cast<std::size_t>(it - lengths_.begin()), 1, samples_.size() - 1);
    float span = lengths_[i] - lengths_[i - 1];
    float f = span > 0 ? (d - lengths_[i - 1]) / span : 1;
    rt_->SetPosition(samples_[i - 1] + (samples_[i] - samples_[i - 1]) * f);
  }

 private:
  static constexpr int kSamplesPerSegment = 10;
  RectTransform* rt_;
  std::vector<Vector3> points_;
  double duration_;
  std::vector<Vector3> samples_;
  std::vector<float> lengths_;
};

float ShortestTo(float from, float to) {
  // fmod keeps the sign of the difference. From 350 to 10 it gives -340, which becomes 20, so the
  // result is 370: it may lie outside 0…360 so that interpolation runs the short way.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d;
}

// To Euler angles, each axis the short way from where the rotation starts.
class RotateTween final : public Tween {
 public:
  RotateTween(RectTransform& rt, Vector3 euler, double duration) : rt_(&rt), euler_(euler), duration_(duration) {}

 protected:
  double Duration() const override { return duration_; }
  void Begin() override {
    from_ = rt_->localEulerAngles();
    to_ = {ShortestTo(from_.x, euler_.x), ShortestTo(from_.y, euler_.y), ShortestTo(from_.z, euler_.z)};
  }
  void ApplyAt(double local) override {
    rt_->SetLocalEulerAngles(from_ + (to_ - from_) * static_cast<float>(EasedFraction(local)));
  }

 private:
  RectTransform* rt_;
  Vector3 euler_, from_, to_;
  double duration_;
};

}  // namespace

// ---- Tween ---------------------------------------------------------------------

Tween::Tween() = default;
Tween::~Tween() = default;

Tween& Tween::SetDelay(double seconds) {
  delay_ = std::max(0.0, seconds);
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  // Drops the parameters of an earlier elastic ease, so the defaults apply again.
  amplitude_ = period_ = 0;
  return *this;
}
Tween& Tween::SetEase(Ease ease, float amplitude, float period) {
  ease_ = ease;
  amplitude_ = amplitude;
  period_ = period;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless, and 0 is raised to 1.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}
Tween& Tween::SetKillOnFinish(bool kill) {
  autoKill_ = kill;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}
Tween& Tween::SetTarget(const void* target) {
  target_ = target;
  return *this;
}
Tween& Tween::SetLink(const SceneObject& object) {
  // Only the life token is kept, so the link can be checked after the object itself has gone.
  link_ = object.lifeToken();
  return *this;
}

double Tween::fullDuration() const {
  if (loops_ < 0) return std::numeric_limits<double>::infinity();
  // A delay of 0.5 and three loops of 2 s give 6.5.
  return delay_ + Duration() * loops_;
}

double Tween::EasedFraction(double local) const { return EaseValue(ease_, local, Duration(), amplitude_, period_); }

void Tween::Play() {
  // A completed tween is not resumed by this; it needs Restart.
  if (!killed_ && !completed_) playing_ = true;
}
void Tween::Pause() { playing_ = false; }

// started_ stays set, so Begin does not run again: a restarted tween replays from the start values
// it first read. Before the first start there are no such values, so OnRewind is skipped.
void Tween::Rewind() {
  if (started_) OnRewind();
  position_ = 0;
  completed_ = false;
  loop_ = -1;
}

void Tween::Restart() {
  if (killed_) return;
  Rewind();
  playing_ = true;
}

// Takes an absolute position, delay included, so a sequence may also move a child backwards. A
// dead link ends the tween without applying a value or calling any callback.
void Tween::Render(double position) {
  if (killed_) return;
  if (LinkDead()) {
    killed_ = true;
    playing_ = false;
    return;
  }
  position_ = position;
  // During the delay the position is recorded, but nothing is read or applied.
  if (position < delay_) return;
  if (!started_) {
    started_ = true;
    Begin();
  }
  const double d = Duration();
  const double t = position - delay_;
  bool finished = false;
  int loop = 0;
  double local = 0;
  // With no duration there is no loop to compute, and t / d would divide by zero. Such a tween
  // finishes at once unless it loops for ever.
  if (d <= 0) {
    finished = loops_ >= 0;
  } else if (loops_ >= 0 && t >= d * loops_ - 1e-9) {
    // The end belongs to the last loop: three loops of 2 s at t = 6 show loop 2 at local 2, not
    // loop 3 at 0. The tolerance absorbs rounding in the summed time.
    loop = loops_ - 1;
    local = d;
    finished = true;
  } else {
    loop = static_cast<int>(std::floor(t / d));
    local = t - loop * d;
  }
  // Odd loops run backwards: with d = 2, t = 2.5 is loop 1 at local 0.5, shown as 1.5. An even
  // number of loops therefore ends on the start values.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) local = d - local;
  if (loop != loop_) {
    // A step can jump over the end of a loop. Showing the end first lets a sequence fire callbacks
    // it has not reached yet, and OnRewind then arms them for the next loop. A step across several
    // loops does this once.
    if (loop_ >= 0 && loopType_ == LoopType::Restart) {
      // Finish the loop that ended, then start the next one from the start values.
      ApplyAt(d);
      OnRewind();
    }
    loop_ = loop;
  }
  ApplyAt(local);
  SafeCall(onUpdate_);
  if (finished && !completed_) {
    // The state is set before the callback, so a Restart made inside it holds; Advance then finds
    // completed_ false and does not kill the tween.
    completed_ = true;
    playing_ = false;
    SafeCall(onComplete_);
  }
}

void Tween::Advance(double dt) {
  if (killed_ || !playing_) return;
  if (LinkDead()) {
    Kill();
    return;
  }
  // Limiting the position makes the last step land on the end. For endless loops the limit is
  // infinite and has no effect.
  Render(std::min(position_ + dt, fullDuration()));
  if (completed_ && autoKill_) Kill();
}

void Tween::Complete() {
  if (killed_ || completed_) return;
  if (loops_ < 0) {
    if (!started_) {
      started_ = true;
      Begin();
    }
    // An endless tween has no final position to render, so it settles at the end of a loop: the
    // end values, or the start values for Yoyo.
    ApplyAt(loopType_ == LoopType::Yoyo ? 0 : Duration());
    completed_ = true;
    playing_ = false;
    SafeCall(onComplete_);
  } else {
    Render(fullDuration());
  }
  // A nested tween stays alive because Render ignores killed tweens, and its sequence may still
  // have to rewind and replay it.
  if (autoKill_ && !nested_) Kill();
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) {
    // Keeps Complete from calling back into Kill. The tween is marked killed afterwards in any
    // case, even if the completion callback restarted it.
    bool keep = autoKill_;
    autoKill_ = false;
    Complete();
    autoKill_ = keep;
  }
  killed_ = true;
  playing_ = false;
}

// ---- Sequence ------------------------------------------------------------------

void Sequence::Add(double at, TweenPtr tween) {
  if (!tween) return;
  // From here on the sequence alone drives the tween. It is taken off the runner's list, and Step
  // also skips nested tweens, which covers one that is already in the current step's copy.
  tween->nested_ = true;
  if (tween->loops_ < 0) tween->loops_ = 1;  // an endless tween would never let the sequence end
  tween->playing_ = true;
  if (auto* runner = LoopService<TweenRunner>::Find()) runner->Remove(*tween);
  items_.push_back(Item{at, tween});
  lastStart_ = at;
  // The length is measured now, so delay, loops and the child's own contents must be set before it
  // is added; later changes do not extend the sequence.
  length_ = std::max(length_, at + tween->fullDuration());
}

Sequence& Sequence::Append(TweenPtr tween) {
  Add(length_, std::move(tween));
  return *this;
}
Sequence& Sequence::Join(TweenPtr tween) {
  // Starts with the tween or callback added last by Append or AppendCallback; an interval in
  // between does not move that point.
  Add(lastStart_, std::move(tween));
  return *this;
}
Sequence& Sequence::Insert(double at, TweenPtr tween) {
  // Restored after Add, so a later Join still pairs with the last appended item rather than this
  // one.
  double keep = lastStart_;
  Add(std::max(0.0, at), std::move(tween));
  lastStart_ = keep;
  return *this;
}
Sequence& Sequence::Prepend(TweenPtr tween) {
  if (!tween) return *this;
  double shift = tween->fullDuration();
  // Everything moves back by the new tween's full duration: items at 0 and 1 with 0.5 prepended
  // start at 0.5 and 1.5. Doing this before Add keeps the new item itself at 0.
  for (auto& item : items_) item.start += shift;
  length_ += shift;
  lastStart_ += shift;
  double keep = lastStart_;
  Add(0, std::move(tween));
  lastStart_ = keep;
  return *this;
}
Sequence& Sequence::AppendInterval(double seconds) {
  length_ += std::max(0.0, seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  Add(length_, std::make_shared<CallbackTween>(std::move(callback)));
  return *this;
}
Sequence& Sequence::InsertCallback(double at, std::function<void()> callback) {
  double keep = lastStart_;
  Add(std::max(0.0, at), std::make_shared<CallbackTween>(std::move(callback)));
  lastStart_ = keep;
  return *this;
}

// An ease of its own bends the shared clock, not each child's value. Children are rendered in the
// order they were added, so where two write the same value the later addition wins.
void Sequence::ApplyAt(double local) {
  // A sequence without an ease of its own keeps its children's timing.
  double t = ease_ == Ease::Unset ? local : EaseValue(ease_, local, length_) * length_;
  for (auto& item : items_) {
    double c = t - item.start;
    if (c < 0) {
      // Not reached (again): back to its start once.
      if (item.tween->started_ && item.tween->position_ > 0) item.tween->Rewind();
      continue;
    }
    // Finished children are held at their end on each step; their completion callback does not
    // repeat, because Render checks completed_.
    item.tween->Render(std::clamp(c, 0.0, item.tween->fullDuration()));
  }
}

void Sequence::OnRewind() {
  // Goes backwards so that, where several children animate the same value, the start value of the
  // earliest addition is written last.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) it->tween->Rewind();
}

// ---- TweenRunner ---------------------------------------------------------------

TweenRunner::TweenRunner(FrameLoop& loop) {
  // The hook holds this runner and the loop by address, so both must outlive it.
  loop.AddHook(FramePhase::Tweens, [this, &loop] { Step(loop.time().deltaTime); });
}

TweenRunner& TweenRunner::Current() { return LoopService<TweenRunner>::Get(); }

void TweenRunner::Add(TweenPtr tween) { tweens_.push_back(std::move(tween)); }

void TweenRunner::Remove(const Tween& tween) {
  std::erase_if(tweens_, [&](const TweenPtr& t) { return t.get() == &tween; });
}

void TweenRunner::Step(double dt) {
  // Tweens made during this step start with the next one.
  std::vector<TweenPtr> now = tweens_;
  // The copy also keeps the tweens alive and the iteration valid while callbacks add or remove
  // entries.
  for (auto& t : now)
    if (!t->nested() && t->IsActive()) t->Advance(dt);
  // Paused tweens, and completed ones that are kept, stay in the list so they can be resumed or
  // restarted.
  std::erase_if(tweens_, [](const TweenPtr& t) { return !t->IsActive() || t->nested(); });
}

// ---- Tweens ------------------------------------------------------------------------

std::shared_ptr<ValueTween<float>> Tweens::To(std::function<float()> get, std::function<void(float)> set, float end,
                                              double duration) {
  // No target or link is set here: Tweens::Kill cannot find the tween until SetTarget is called,
  // and whatever the two functions capture must outlive it or be covered by SetLink.
  return Make<ValueTween<float>>(std::move(get), std::move(set), end, duration);
}
std::shared_ptr<ValueTween<Vector2>> Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                                Vector2 end, double duration) {
  return Make<ValueTween<Vector2>>(std::move(get), std::move(set), end, duration);
}
std::shared_ptr<ValueTween<Vector3>> Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set,
                                                Vector3 end, double duration) {
  return Make<ValueTween<Vector3>>(std::move(get), std::move(set), end, duration);
}
std::shared_ptr<ValueTween<Color>> Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                                              double duration) {
  return Make<ValueTween<Color>>(std::move(get), std::move(set), end, duration);
}

namespace {
template <class T>
TweenPtr Linked(std::shared_ptr<T> tween, const Component& c) {
  // The target is the address of the Component part, and Tweens::Kill compares against exactly
  // that pointer.
  tween->SetTarget(&c).SetLink(c.sceneObject());
  return tween;
}
}  // namespace

TweenPtr Tweens::Scale(RectTransform& rt, float uniform, double duration) {
  return Scale(rt, Vector3{uniform, uniform, uniform}, duration);
}
TweenPtr Tweens::Scale(RectTransform& rt, Vector3 scale, double duration) {
  // The lambdas hold a bare pointer; the link makes Advance and Render stop before using it once
  // the object is destroyed.
  auto* r = &rt;
  return Linked(To([r] { return r->localScale; }, [r](Vector3 v) { r->localScale = v; }, scale, duration), rt);
}
TweenPtr Tweens::ScaleX(RectTransform& rt, float x, double duration) {
  auto* r = &rt;
  return Linked(To([r] { return r->localScale.x; }, [r](float v) { r->localScale.x = v; }, x, duration), rt);
}
TweenPtr Tweens::ScaleY(RectTransform& rt, float y, double duration) {
  auto* r = &rt;
  return Linked(To([r] { return r->localScale.y; }, [r](float v) { r->localScale.y = v; }, y, duration), rt);
}
TweenPtr Tweens::AnchorPos(RectTransform& rt, Vector2 position, double duration) {
  auto* r = &rt;
  return Linked(To([r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); }, position,
                   duration),
                rt);
}
TweenPtr Tweens::AnchorPosX(RectTransform& rt, float x, double duration) {
  auto* r = &rt;
  // Writes x alone, so it can run beside AnchorPosY, while AnchorPos sets both axes.
  return Linked(To([r] { return r->anchoredPosition3D.x; }, [r](float v) { r->anchoredPosition3D.x = v; }, x, duration),
                rt);
}
TweenPtr Tweens::AnchorPosY(RectTransform& rt, float y, double duration) {
  auto* r = &rt;
  return Linked(To([r] { return r->anchoredPosition3D.y; }, [r](float v) { r->anchoredPosition3D.y = v; }, y, duration),
                rt);
}
TweenPtr Tweens::Move(RectTransform& rt, Vector3 worldPosition, double duration) {
  auto* r = &rt;
  return Linked(To([r] { return r->position(); }, [r](Vector3 v) { r->SetPosition(v); }, worldPosition, duration), rt);
}
TweenPtr Tweens::LocalMoveX(RectTransform& rt, float x, double duration) {
  auto* r = &rt;
  return Linked(To([r] { return r->localPosition().x; },
                   [r](float v) {
                     // The other axes are read afresh on each step, so motion applied to them
                     // elsewhere is kept.
                     Vector3 p = r->localPosition();
                     p.x = v;
                     r->SetLocalPosition(p);
                   },
                   x, duration),
                rt);
}
TweenPtr Tweens::Size(RectTransform& rt, Vector2 size, double duration) {
  auto* r = &rt;
  return Linked(To([r] { return r->sizeDelta; }, [r](Vector2 v) { r->sizeDelta = v; }, size, duration), rt);
}
TweenPtr Tweens::Rotate(RectTransform& rt, Vector3 euler, double duration) {
  return Linked(Make<RotateTween>(rt, euler, duration), rt);
}
TweenPtr Tweens::RotateBy(RectTransform& rt, Vector3 euler, double duration) {
  auto* r = &rt;
  // The final true makes the end relative to the start: 360 from 30 runs to 390, a whole turn,
  // where Rotate to 390 would not move at all.
  return Linked(Make<ValueTween<Vector3>>([r] { return r->localEulerAngles(); },
                                          [r](Vector3 v) { r->SetLocalEulerAngles(v); }, euler, duration, true),
                rt);
}
TweenPtr Tweens::Path(RectTransform& rt, std::vector<Vector3> points, double duration) {
  return Linked(Make<PathTween>(rt, std::move(points), duration), rt);
}
TweenPtr Tweens::Fade(Graphic& graphic, float alpha, double duration) {
  auto* g = &graphic;
  return Linked(To([g] { return g->color.a; }, [g](float v) { g->color.a = v; }, alpha, duration), graphic);
}
TweenPtr Tweens::ColorTo(Graphic& graphic, Color color, double duration) {
  auto* g = &graphic;
  // Drives alpha too, so it competes with a Fade on the same graphic.
  return Linked(To([g] { return g->color; }, [g](Color v) { g->color = v; }, color, duration), graphic);
}
TweenPtr Tweens::Fade(CanvasGroup& group, float alpha, double duration) {
  auto* g = &group;
  return Linked(To([g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, duration), group);
}

std::shared_ptr<Sequence> Tweens::NewSequence() { return Make<Sequence>(); }

int Tweens::Kill(const void* target, bool complete) {
  auto* runner = LoopService<TweenRunner>::Find();
  // Tweens without a target hold null, so a null argument would otherwise match all of them.
  if (!runner || !target) return 0;
  int n = 0;
  // Works on a copy because completing a tween runs callbacks that may change the runner's list.
  // Children of a sequence are not in that list, so their targets are not matched here.
  auto all = runner->tweens();
  for (auto& t : all)
    if (t->IsActive() && t->target() == target) {
      t->Kill(complete);
      ++n;
    }
  return n;
}

int Tweens::PlayingCount() {
  auto* runner = LoopService<TweenRunner>::Find();
  if (!runner) return 0;
  int n = 0;
  // Tweens still in their delay count as playing, and a sequence counts as one.
  for (auto& t : runner->tweens())
    if (t->IsPlaying()) ++n;
  return n;
}

}  // namespace engine
