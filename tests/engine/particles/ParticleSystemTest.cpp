// Particle systems: playing, the stop actions and the start-colour gradient.

#include <gtest/gtest.h>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/particles/ParticleSystem.h"

namespace {

using namespace engine;

// Runs particle systems on a headless player and checks when they stop and what that does to their
// object. A system starts as soon as it is enabled, so one added to an active object is already
// playing when its stop action is set; the action matters only when it stops. This listener sits
// on the same object as the system and notes the frame of the callback.
class StopListener : public Component, public ParticlesStoppedHandler {
 public:
  // −1 means the callback has not come yet.
  int64_t stoppedAt = -1;
  void OnParticlesStopped() override { stoppedAt = FrameLoop::Current().time().frameCount; }
};

TEST(Particles, StoppedCallbackFiresOnceTheDurationHasPassed) {
  HeadlessPlayer player;
  SceneObject& o = player.scene().Create("Burst");
  auto& system = o.AddComponent<ParticleSystem>();
  system.stopAction = StopAction::Callback;
  auto& listener = o.AddComponent<StopListener>();
  EXPECT_TRUE(system.isPlaying()) << "plays when enabled";
  // The burst is out as soon as the component is added, before any frame runs.
  EXPECT_EQ(system.particleCount(), system.burstCount);
  // The stop is due in frame 60, one second in, so frame 59 is the last one still playing.
  player.StepFrames(59);
  EXPECT_EQ(listener.stoppedAt, -1);
  EXPECT_TRUE(system.isPlaying());
  player.Step();
  EXPECT_EQ(listener.stoppedAt, 60);
  EXPECT_TRUE(system.isStopped());
  EXPECT_EQ(system.particleCount(), 0);
  // A restart or a repeated callback would move the recorded frame on from 60.
  player.StepFrames(60);
  EXPECT_EQ(listener.stoppedAt, 60) << "once";
}

TEST(Particles, StopActionsDestroyOrDeactivateAndLoopsNeverStop) {
  HeadlessPlayer player;
  SceneObject& doomed = player.scene().Create("Doomed");
  doomed.AddComponent<ParticleSystem>().stopAction = StopAction::Destroy;
  ObjectRef<SceneObject> doomedRef(&doomed);  // the object itself goes at the end of its frame
  SceneObject& hidden = player.scene().Create("Hidden");
  hidden.AddComponent<ParticleSystem>().stopAction = StopAction::Disable;
  SceneObject& forever = player.scene().Create("ParticleLong");
  auto& looping = forever.AddComponent<ParticleSystem>();
  looping.loop = true;
  looping.stopAction = StopAction::Destroy;
  // One frame past the stop in frame 60.
  player.StepFrames(61);
  EXPECT_TRUE(doomedRef.IsDestroyed());
  EXPECT_FALSE(hidden.activeSelf());
  player.StepFrames(300);
  EXPECT_TRUE(looping.isPlaying());
  EXPECT_FALSE(forever.IsDestroyed());
  // Stop ends it at once, with its stop action.
  looping.Stop();
  EXPECT_TRUE(forever.IsDestroyed());
}

TEST(Particles, StartColourComesFromAFixedGradient) {
  HeadlessPlayer player;
  Gradient g;
  g.mode = GradientMode::Fixed;
  g.SetKeys({{Color::red(), 0.2f}, {Color::green(), 0.8f}, {Color::blue(), 1.0f}}, {{1, 0}, {1, 1}});
  EXPECT_EQ(g.Evaluate(0.1f), Color::red());
  // A fixed gradient takes the colour of the next key: 0.5 lies after red's 0.2 and before green's
  // 0.8.
  EXPECT_EQ(g.Evaluate(0.5f), Color::green());
  EXPECT_EQ(g.Evaluate(0.9f), Color::blue());
  g.mode = GradientMode::Blend;
  // Blending puts 0.5 halfway between the same keys, (0.5 − 0.2) / 0.6 = 0.5, so half of the red
  // is left.
  EXPECT_NEAR(g.Evaluate(0.5f).r, 0.5f, 1e-6);

  SceneObject& o = player.scene().Create("Sparkle");
  // While the object is inactive the system does not play, so the gradient is in place before the
  // burst picks its colours.
  o.SetActive(false);
  auto& system = o.AddComponent<ParticleSystem>();
  g.mode = GradientMode::Fixed;
  system.startColor = g;
  o.SetActive(true);
  for (const Particle& p : system.particles())
    EXPECT_TRUE(p.color == Color::red() || p.color == Color::green() || p.color == Color::blue());
}

}  // namespace
