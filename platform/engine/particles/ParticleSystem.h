#pragma once
// A particle effect: a burst of particles each playing period (its
// duration, 1 s by default), each particle flying out from the object with
// a start colour (one colour, or a colour picked from a gradient). A system
// that does not loop stops once its duration has passed, and then carries
// out its stop action: nothing, deactivate or destroy its object, or call
// OnParticlesStopped on the components of its object. A looping system
// never stops by itself.
//
// The system only keeps state; a UIParticle graphic on the same object
// draws its particles as plain coloured squares.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/particles/Gradient.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

enum class StopAction { None, Disable, Destroy, Callback };

// What a particle's start colour is drawn from.
struct StartColor {
  enum class Mode { Color, RandomColor };
  Mode mode = Mode::Color;
  Color color = Color::white();
  Gradient gradient;  // RandomColor: sampled at a random point per particle

  StartColor() = default;
  StartColor(Color c) : color(c) {}  // NOLINT: a colour is the usual case
  StartColor(Gradient g) : mode(Mode::RandomColor), gradient(std::move(g)) {}  // NOLINT
};

// Components that want to hear of their particle system stopping.
class ParticlesStoppedHandler {
 public:
  virtual ~ParticlesStoppedHandler() = default;
  virtual void OnParticlesStopped() = 0;
};

struct Particle {
  Vector3 position;  // the system's own space
  Vector3 velocity;
  Color color;
  float size = 10;
  float age = 0;
  float lifetime = 1;
};

class ParticleSystem : public Component {
 public:
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  int burstCount = 12;
  float startLifetime = 1;
  float startSpeed = 120;
  float startSize = 12;
  StartColor startColor;
  StopAction stopAction = StopAction::None;

  void Play();
  // Stops at once: the particles go and the stop action runs.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Emit();
  void Finish();

  std::vector<Particle> particles_;
  float time_ = 0;
  bool playing_ = false;
};

// Draws the particles of the system on the same object.
class UIParticle : public Graphic {
 public:
  UIParticle() { raycastTarget = false; }

 protected:
  void BuildGeometry(MeshBuilder& vh) override;
  void LateUpdate() override { SetVerticesDirty(); }
};

}  // namespace engine
