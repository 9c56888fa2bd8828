/*
 * Plays one particle burst at a given place and destroys the object when it ends. The two public
 * play methods differ only in the start colour they build, a plain colour or a stepped gradient,
 * and share Play. The gradient is made by shifting the hue in HSV space and converting back.
 */
#include "ui/ClickParticleControllor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace ui {

namespace {

struct Hsv {
  float h, s, v;
};

// Hue is a fraction of the colour circle from 0 up to 1: pure green gives (0 - 0) / 1 + 2 = 2,
// divided by 6 is a third. Greys have no hue and get 0, and black gets saturation 0 instead of a
// division by zero.
Hsv ToHsv(engine::Color c) {
  float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  float h = 0;
  if (d > 0) {
    // Reds leaning to blue come out negative, so 6 is added and fmod brings the rest back below 6.
    if (mx == c.r) h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
    else if (mx == c.g) h = (c.b - c.r) / d + 2.0f;
    else h = (c.r - c.g) / d + 4.0f;
    h /= 6.0f;
  }
  return {h, mx > 0 ? d / mx : 0, mx};
}

engine::Color FromHsv(Hsv x) {
  float h = x.h - std::floor(x.h);  // hues wrap round 1
  float sector = h * 6.0f;
  // Rounding can bring a tiny negative hue to exactly 1 and the sector to 6; the modulo returns
  // that to sector 0.
  int i = static_cast<int>(std::floor(sector)) % 6;
  float f = sector - std::floor(sector);
  float p = x.v * (1 - x.s), q = x.v * (1 - x.s * f), t = x.v * (1 - x.s * (1 - f));
  switch (i) {
    case 0: return {x.v, t, p, 1};
    case 1: return {q, x.v, p, 1};
    case 2: return {p, x.v, t, 1};
    case 3: return {p, q, x.v, 1};
    case 4: return {t, p, x.v, 1};
    default: return {x.v, p, q, 1};
  }
}

}  // namespace

engine::Gradient ClickParticleControllor::MultiColorGradient(engine::Color color) {
  Hsv hsv = ToHsv(color);
  engine::Color self = color;
  self.a = 1;
  engine::Gradient gradient;
  gradient.mode = engine::GradientMode::Fixed;
  // A shift of 0.05 is 18 degrees of hue. It may leave the range 0 to 1, which FromHsv wraps: 0 -
  // 0.05 becomes 0.95. The given colour's alpha is dropped, as the colour and alpha keys are all
  // opaque.
  gradient.SetKeys({{FromHsv({hsv.h + 0.05f, hsv.s, hsv.v}), 0.2f}, {self, 0.8f},
                    {FromHsv({hsv.h - 0.05f, hsv.s, hsv.v}), 1.0f}},
                   {{1, 0}, {1, 1}});
  return gradient;
}

void ClickParticleControllor::Play(float canvasScale, engine::Vector2 position, engine::StartColor startColor) {
  if (!me) {
    engine::LogError("A click burst without its particle system");
    return;
  }
  // Asks for the stop callback, which leads to OnParticlesStopped and the object's removal.
  me->stopAction = engine::StopAction::Callback;
  auto* rt = sceneObject().GetComponent<engine::RectTransform>();
  if (!rt) rt = &sceneObject().AddComponent<engine::RectTransform>();
  float s = defaultScale * canvasScale;
  rt->localScale = {s, s, s};
  rt->SetAnchoredPosition(position);
  me->startColor = std::move(startColor);
  me->Play();
  destroyWhenStopped_ = true;
}

void ClickParticleControllor::PlaySingleColorParticle(float canvasScale, engine::Vector2 position,
                                                      engine::Color color) {
  Play(canvasScale, position, engine::StartColor(color));
}

void ClickParticleControllor::PlayMultiColorParticle(float canvasScale, engine::Vector2 position,
                                                     engine::Color color) {
  Play(canvasScale, position, engine::StartColor(MultiColorGradient(color)));
}

void ClickParticleControllor::OnParticlesStopped() {
  // A stop reported before Play has run leaves the object in place.
  if (destroyWhenStopped_) sceneObject().Destroy();
}

}  // namespace ui
