#pragma once
// Tweens: values that change over time along an ease, and sequences of them.
//
// A tween plays as soon as it is made and advances in step 6 of the frame
// by the scaled frame delta. It reads its start value when its delay has
// passed. On the step it reaches its end it applies the final value and then
// calls its completion callback; unless kept (SetKillOnFinish(false)) it is then
// killed. A tween linked to a scene object dies with it, silently.
//
// A sequence places tweens, intervals and callbacks on a timeline: Append
// puts one after everything so far, Join starts it with the last appended
// one, Insert at a given time. Tweens in a sequence are driven only by it.
// Its own ease, if set, warps the time of the whole sequence.
//
//   auto seq = Tweens::NewSequence();
//   seq->Append(Tweens::AnchorPosY(rt, 40, 0.4)).Join(Tweens::Fade(group, 1, 0.15));
//   seq->AppendInterval(2).AppendCallback([&] { panel.SetActive(false); });

#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/tween/Ease.h"

namespace engine {

class CanvasGroup;
class FrameLoop;
class Graphic;
class RectTransform;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  Tween();
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- settings -------------------------------------------------------------
  Tween& SetDelay(double seconds);
  Tween& SetEase(Ease ease);
  // Elastic with an amplitude and a period in seconds.
  Tween& SetEase(Ease ease, float amplitude, float period);
  // -1: loop for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // false: the tween stays after finishing, to be restarted.
  Tween& SetKillOnFinish(bool kill);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  // What Tweens::Kill(target) matches.
  Tween& SetTarget(const void* target);
  // Dies (silently) once the object is destroyed.
  Tween& SetLink(const SceneObject& object);

  // ---- control ----------------------------------------------------------------
  void Play();
  void Pause();
  // From the start (delay included) and playing.
  void Restart();
  // Jumps to the end: final values, then the completion callback.
  void Complete();
  // Stops for good; with `complete`, jumps to the end first.
  void Kill(bool complete = false);

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return playing_ && !killed_; }
  bool IsComplete() const { return completed_; }
  double delay() const { return delay_; }
  // One loop without the delay.
  double duration() const { return Duration(); }
  // Delay plus every loop; infinite for endless loops.
  double fullDuration() const;
  double elapsed() const { return position_; }
  const void* target() const { return target_; }

  // The frame step and the sequence's drive; not for app code.
  void Advance(double dt);
  void Render(double position);
  void Rewind();
  bool nested() const { return nested_; }

 protected:
  virtual double Duration() const = 0;
  // Reads the start values.
  virtual void Begin() {}
  // Shows the state `local` seconds into one loop (0…duration).
  virtual void ApplyAt(double local) = 0;
  // Back to the state before the start (the start values by default).
  virtual void OnRewind() { ApplyAt(0); }
  double EasedFraction(double local) const;
  Ease ease_ = Ease::Unset;

 private:
  friend class Sequence;
  bool LinkDead() const { return link_ && link_->destroyed; }

  double delay_ = 0;
  float amplitude_ = 0, period_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool autoKill_ = true;
  std::function<void()> onComplete_, onUpdate_;
  const void* target_ = nullptr;
  std::shared_ptr<const LifeToken> link_;

  double position_ = 0;
  bool started_ = false;
  bool playing_ = true;
  bool completed_ = false;
  bool killed_ = false;
  bool nested_ = false;
  int loop_ = -1;  // the loop last shown
};

using TweenPtr = std::shared_ptr<Tween>;

// A value between a start read at the start and an end.
template <class T>
class ValueTween : public Tween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end, double duration, bool relative = false)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(end), by_(end), duration_(duration),
        relative_(relative) {}
  T startValue() const { return start_; }
  T endValue() const { return end_; }

 protected:
  double Duration() const override { return duration_; }
  void Begin() override {
    start_ = getter_();
    if (relative_) end_ = start_ + by_;
  }
  void ApplyAt(double local) override {
    float f = static_cast<float>(EasedFraction(local));
    setter_(start_ + (end_ - start_) * f);
  }

 private:
  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{}, end_, by_;
  double duration_;
  bool relative_;
};

class Sequence : public Tween {
 public:
  Sequence& Append(TweenPtr tween);
  Sequence& Join(TweenPtr tween);
  Sequence& Insert(double at, TweenPtr tween);
  Sequence& Prepend(TweenPtr tween);
  // The same, for a tween just configured in a chain of settings.
  Sequence& Append(Tween& tween) { return Append(tween.shared_from_this()); }
  Sequence& Join(Tween& tween) { return Join(tween.shared_from_this()); }
  Sequence& Insert(double at, Tween& tween) { return Insert(at, tween.shared_from_this()); }
  Sequence& AppendInterval(double seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(double at, std::function<void()> callback);

 protected:
  double Duration() const override { return length_; }
  void ApplyAt(double local) override;
  void OnRewind() override;

 private:
  struct Item {
    double start;
    TweenPtr tween;
  };
  void Add(double at, TweenPtr tween);
  std::vector<Item> items_;
  double length_ = 0;
  double lastStart_ = 0;
  double lastLocal_ = -1;
};

// Making tweens for the things the app animates, and killing them by target.
// Each is linked to the object it animates and targets the component.
class Tweens {
 public:
  static std::shared_ptr<ValueTween<float>> To(std::function<float()> get, std::function<void(float)> set, float end,
                                               double duration);
  static std::shared_ptr<ValueTween<Vector2>> To(std::function<Vector2()> get, std::function<void(Vector2)> set,
                                                 Vector2 end, double duration);
  static std::shared_ptr<ValueTween<Vector3>> To(std::function<Vector3()> get, std::function<void(Vector3)> set,
                                                 Vector3 end, double duration);
  static std::shared_ptr<ValueTween<Color>> To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                                               double duration);

  static TweenPtr Scale(RectTransform& rt, float uniform, double duration);
  static TweenPtr Scale(RectTransform& rt, Vector3 scale, double duration);
  static TweenPtr ScaleX(RectTransform& rt, float x, double duration);
  static TweenPtr ScaleY(RectTransform& rt, float y, double duration);
  static TweenPtr AnchorPos(RectTransform& rt, Vector2 position, double duration);
  static TweenPtr AnchorPosX(RectTransform& rt, float x, double duration);
  static TweenPtr AnchorPosY(RectTransform& rt, float y, double duration);
  static TweenPtr Move(RectTransform& rt, Vector3 worldPosition, double duration);
  static TweenPtr LocalMoveX(RectTransform& rt, float x, double duration);
  static TweenPtr Size(RectTransform& rt, Vector2 size, double duration);
  // To these Euler angles, each axis the short way round.
  static TweenPtr Rotate(RectTransform& rt, Vector3 euler, double duration);
  // Adds these angles to the current rotation (whole turns included).
  static TweenPtr RotateBy(RectTransform& rt, Vector3 euler, double duration);
  // Along a Catmull-Rom curve from the current world position through
  // `points`, at an even speed (10 samples per segment).
  static TweenPtr Path(RectTransform& rt, std::vector<Vector3> points, double duration);
  static TweenPtr Fade(Graphic& graphic, float alpha, double duration);
  static TweenPtr ColorTo(Graphic& graphic, Color color, double duration);
  static TweenPtr Fade(CanvasGroup& group, float alpha, double duration);

  static std::shared_ptr<Sequence> NewSequence();
  // Kills the tweens of a target; returns how many.
  static int Kill(const void* target, bool complete = false);
  static int PlayingCount();
};

// Runs the tweens of one frame loop (step 6).
class TweenRunner {
 public:
  explicit TweenRunner(FrameLoop& loop);
  static TweenRunner& Current();
  void Add(TweenPtr tween);
  void Remove(const Tween& tween);
  void Step(double dt);
  const std::vector<TweenPtr>& tweens() const { return tweens_; }

 private:
  std::vector<TweenPtr> tweens_;
};

}  // namespace engine
