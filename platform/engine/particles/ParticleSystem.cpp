/*
 * Emits bursts of particles, moves them frame by frame and turns them into quads. Play resets the
 * clock and emits; Update then ages the particles, drops the expired ones and, once the period is
 * over, either emits again or finishes. Both Stop and a run that times out go through Finish, so
 * they end with the same stop action. UIParticle only reads the list when it builds its mesh.
 */
#include "platform/engine/particles/ParticleSystem.h"

#include <cmath>

#include "platform/engine/Device.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace engine {

void ParticleSystem::OnEnable() {
  if (playOnAwake && !playing_) Play();
}

void ParticleSystem::Play() {
  time_ = 0;
  particles_.clear();
  playing_ = true;
  Emit();
}

void ParticleSystem::Emit() {
  Device& device = Device::Get();
  for (int i = 0; i < burstCount; ++i) {
    Particle p;
    float angle = device.RandomValue() * 2 * math::kPi;
    // A random value of 0 gives half of startSpeed and 1 gives all of it: 60 and 120 for the
    // default.
    float speed = startSpeed * (0.5f + 0.5f * device.RandomValue());
    p.velocity = Vector3{std::cos(angle) * speed, std::sin(angle) * speed, 0};
    p.color = startColor.mode == StartColor::Mode::Color ? startColor.color
                                                             : startColor.gradient.Evaluate(device.RandomValue());
    p.size = startSize;
    p.lifetime = startLifetime;
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() {
  if (!playing_) return;
  float dt = static_cast<float>(FrameLoop::Current().time().deltaTime);
  time_ += dt;
  for (auto& p : particles_) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  // Survivors have an age below their lifetime, which keeps the fade factor in BuildGeometry above
  // zero.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // The small tolerance lets a float sum that lands just short of the duration count as having
  // reached it.
  if (time_ + 1e-6f < duration) return;
  if (loop) {
    // Carries the excess over, so 1.02 s into a 1 s period continues from 0.02 and the bursts do
    // not drift.
    time_ -= duration;
    Emit();
    return;
  }
  Finish();
}

void ParticleSystem::Stop() {
  if (playing_) Finish();
}

void ParticleSystem::Finish() {
  // Cleared before the stop action, so a handler already sees a stopped system and calling Stop
  // from it does nothing.
  playing_ = false;
  particles_.clear();
  switch (stopAction) {
    case StopAction::None:
      break;
    case StopAction::Disable:
      sceneObject().SetActive(false);
      break;
    case StopAction::Destroy:
      sceneObject().Destroy();
      break;
    case StopAction::Callback:
      for (auto& c : sceneObject().components())
        if (auto* h = dynamic_cast<ParticlesStoppedHandler*>(c.get()); h && c->isActiveAndEnabled()) {
          // A handler that throws is logged and the remaining handlers are still called.
          try {
            h->OnParticlesStopped();
          } catch (...) {
            Logger::Get().LogException(std::current_exception());
          }
        }
      break;
  }
}

void UIParticle::BuildGeometry(MeshBuilder& vh) {
  auto* system = sceneObject().GetComponent<ParticleSystem>();
  if (!system) return;
  for (const Particle& p : system->particles()) {
    Color c = p.color * color;
    c.a *= 1 - p.age / p.lifetime;  // fade out over the particle's life
    float h = p.size * 0.5f;
    vh.AddRect(Rect{p.position.x - h, p.position.y - h, p.size, p.size}, Rect{0, 0, 1, 1}, c);
  }
}

}  // namespace engine
