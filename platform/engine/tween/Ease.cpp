/*
 * Turns elapsed time into an eased fraction. EaseValue settles both ends first, so the formulas
 * only see t strictly between 0 and 1 and every curve starts at exactly 0 and ends at exactly 1.
 */
#include "platform/engine/tween/Ease.h"

#include <cmath>

#include "platform/engine/Math.h"

namespace engine {

namespace {
// Four parabolas that meet at height 1. The first reaches n / d² = 1 at t = 1/d; the second dips
// to 0.75 at 1.5/d and is back at 1 by 2/d.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease ease, double elapsed, double duration, float amplitude, float period) {
  // No time to spend counts as finished, which also avoids dividing by zero.
  if (duration <= 0) return 1;
  float t = static_cast<float>(elapsed / duration);
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  constexpr float pi = math::kPi;
  constexpr float c1 = kBackOvershoot, c3 = c1 + 1;
  switch (ease == Ease::Unset ? kDefaultEase : ease) {
    case Ease::Unset:
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * pi / 2);
    case Ease::OutSine: return std::sin(t * pi / 2);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    // Pulls back before moving forward: t = 0.5 gives about -0.088.
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    case Ease::OutElastic: {
      double p = period > 0 ? period : 0.3 * duration;
      double a = amplitude > 0 ? amplitude : 1;
      double s;
      if (a >= 1) {
        // The phase shift s makes the sine term equal -1 at elapsed 0, so the curve starts at 0.
        // asin(1 / a) needs a of at least 1, so smaller amplitudes are raised to 1, where the
        // shift is a quarter period.
        s = p / (2 * pi) * std::asin(1 / a);
      } else {
        a = 1;
        s = p / 4;
      }
      return static_cast<float>(1 + a * std::pow(2.0, -10.0 * t) * std::sin((elapsed - s) * 2 * pi / p));
    }
    case Ease::OutBounce: return OutBounce(t);
  }
  return t;
}

}  // namespace engine
