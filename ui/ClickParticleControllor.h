#pragma once
// A particle burst where the user tapped: the caller makes the object, gives
// the canvas scale, the tap position in the parent's interface coordinates
// and a colour; the object removes itself once the particles have stopped.

#include "platform/engine/Math.h"
#include "platform/engine/particles/ParticleSystem.h"

namespace ui {

class ClickParticleControllor : public engine::Component, public engine::ParticlesStoppedHandler {
 public:
  float defaultScale = 1;
  // Kept for the prefabs that set them; the burst does not read them.
  float minParticle = 0;
  float maxParticle = 0;
  engine::UIParticle* uIParticle = nullptr;
  // The system of the burst, on this object so that its stop reaches us.
  engine::ParticleSystem* me = nullptr;

  void PlaySingleColorParticle(float canvasScale, engine::Vector2 position, engine::Color color);
  // The start colour steps through the colour's hue nudged up, the colour
  // itself and its hue nudged down.
  void PlayMultiColorParticle(float canvasScale, engine::Vector2 position, engine::Color color);
  void OnParticlesStopped() override;

  // The stepped start gradient PlayMultiColorParticle uses for `color`.
  static engine::Gradient MultiColorGradient(engine::Color color);

 private:
  void Play(float canvasScale, engine::Vector2 position, engine::StartColor startColor);
  bool destroyWhenStopped_ = false;
};

}  // namespace ui
