#pragma once
// Easing curves for tweens: a fraction of time in 0…1 to a fraction of the
// way, which may overshoot (back, elastic).
//
// Elastic takes an amplitude and a period in seconds; without them the
// amplitude is 1 and the period 0.3 of the duration, which is why the curve
// is evaluated from the elapsed time and the duration rather than a bare
// fraction.

namespace engine {

enum class Ease {
  Unset,  // the default: OutQuad
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InBack, OutBack,
  OutElastic,
  OutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;

// `amplitude` and `period` are used by elastic only; 0 means "not given".
float EaseValue(Ease ease, double elapsed, double duration, float amplitude = 0, float period = 0);

}  // namespace engine
