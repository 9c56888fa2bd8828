// Tween timing, eases, sequences, loops, kill and complete, stepped at 1/60 s.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/tween/SmoothDamp.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using namespace engine;

// Steps tweens with a headless player and compares the values they write against times worked out
// by hand. At 60 frames a second, Frames(30) is half a second. ToValue drives the fixture's own
// value through a getter and a setter, while other tests tween components of scene objects; log
// collects callback names where their order matters. The tests of the ease formulas and of
// SmoothDamp need no player and call the functions directly.
struct Tweening : ::testing::Test {
  HeadlessPlayer player;
  float value = 0;
  std::vector<std::string> log;
  // The getter and setter capture the fixture. A tween keeps running when the returned pointer is
  // dropped, as several tests do.
  std::shared_ptr<ValueTween<float>> ToValue(float end, double duration) {
    return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  void Frames(int n) { player.StepFrames(n); }
};

TEST(Eases, MatchTheirFormulasAtKnownPoints) {
  struct Case {
    Ease ease;
    double t;
    float expected;
  };
  // Unset gives the same value as OutQuad, 1 − 0.5² = 0.75. InOutQuad mirrors around the middle: 2
  // · 0.25² = 0.125 at a quarter and 1 − 0.125 = 0.875 at three quarters. The Back and Elastic
  // eases may leave the range 0…1 on the way.
  const Case cases[] = {
      {Ease::Linear, 0.3, 0.3f},        {Ease::Unset, 0.5, 0.75f},          {Ease::OutQuad, 0.5, 0.75f},
      {Ease::InOutQuad, 0.25, 0.125f},  {Ease::InOutQuad, 0.75, 0.875f},    {Ease::InCubic, 0.5, 0.125f},
      {Ease::OutCubic, 0.5, 0.875f},    {Ease::InOutCubic, 0.25, 0.0625f},  {Ease::OutSine, 0.5, 0.70710678f},
      {Ease::InSine, 0.5, 0.29289322f}, {Ease::InOutSine, 0.25, 0.14644661f}, {Ease::OutBack, 0.5, 1.0876975f},
      {Ease::InBack, 0.5, -0.0876975f}, {Ease::OutBounce, 0.5, 0.765625f},  {Ease::OutElastic, 0.5, 1.015625f},
      {Ease::OutElastic, 0.0, 0.0f},    {Ease::OutBack, 1.0, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(EaseValue(c.ease, c.t, 1.0), c.expected, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
  // With an amplitude and a period in seconds: 2 s long, a = 1.05, p = 0.4 s.
  double s = 0.4 / (2 * M_PI) * std::asin(1 / 1.05);
  double tau = 0.5;
  // The decay runs on the fraction of the duration, the sine on seconds. The shift s makes the
  // curve start at 0: at τ = 0 the sine is −1 / 1.05, which the amplitude turns into −1.
  double expected = 1 + 1.05 * std::pow(2.0, -10 * tau / 2) * std::sin((tau - s) * 2 * M_PI / 0.4);
  EXPECT_NEAR(EaseValue(Ease::OutElastic, tau, 2.0, 1.05f, 0.4f), expected, 1e-5);
}

TEST(SmoothDampStep, FollowsTheDampedSpringAndNeverOvershoots) {
  float v = 0;
  // v is both input and output: it carries the speed from one call to the next, so the loop below
  // has to pass the same variable on.
  float r = SmoothDamp(0, 10, v, 0.1f, INFINITY, 1 / 60.0f);
  EXPECT_NEAR(r, 0.44459f, 1e-4);
  EXPECT_NEAR(v, 47.777f, 1e-2);
  float c = r;
  for (int i = 0; i < 300; ++i) {
    c = SmoothDamp(c, 10, v, 0.1f, INFINITY, 1 / 60.0f);
    ASSERT_LE(c, 10.0f);
  }
  EXPECT_NEAR(c, 10, 1e-3);
  // The maximum speed caps the distance taken into account: M × T.
  v = 0;
  // 100 × 0.1 = 10, so a target 1000 away moves like one 10 away. Both calls start with zero
  // speed, or they could not be compared.
  float capped = SmoothDamp(0, 1000, v, 0.1f, 100, 1 / 60.0f);
  float v2 = 0;
  EXPECT_FLOAT_EQ(capped, SmoothDamp(0, 10, v2, 0.1f, INFINITY, 1 / 60.0f));
}

TEST_F(Tweening, ReachesItsEndOnTheLastStepAndCallsBackThen) {
  int completedAt = -1;
  ToValue(1, 1.0)->SetEase(Ease::Linear).OnComplete([&] {
    completedAt = static_cast<int>(player.frameCount());
    EXPECT_EQ(value, 1.0f) << "the final value comes before the callback";
  });
  Frames(30);
  EXPECT_NEAR(value, 0.5f, 1e-4);
  // Frame 59 is still short of the end, and the callback must not have come yet.
  Frames(29);
  EXPECT_LT(value, 1.0f);
  EXPECT_EQ(completedAt, -1);
  Frames(1);
  EXPECT_EQ(completedAt, 60);
  // A finished tween is dropped from the running ones by default.
  EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(Tweening, DefaultEaseIsOutQuadAndTheStartIsReadAfterTheDelay) {
  ToValue(10, 1.0)->SetDelay(0.5);
  Frames(15);
  EXPECT_EQ(value, 0);
  value = 2;  // changed during the delay: the tween starts from here
  // 15 frames finish the delay of 30, and 30 more reach the middle of the tween, where OutQuad
  // gives 0.75: 2 + 8 · 0.75 = 8.
  Frames(15 + 30);
  EXPECT_NEAR(value, 2 + 8 * 0.75f, 1e-3);
}

TEST_F(Tweening, EndlessLoopsRestartAndYoyoComesBack) {
  ToValue(1, 1.0)->SetEase(Ease::Linear).SetLoops(-1);
  // One and a half loops: the value has jumped back to 0 and is halfway up again.
  Frames(90);
  EXPECT_NEAR(value, 0.5f, 1e-3);
  float other = 0;
  Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1, 1.0)
      ->SetEase(Ease::Linear)
      .SetLoops(2, LoopType::Yoyo);
  // The same time with Yoyo is halfway back down, and the second loop ends at the start value, not
  // at 1.
  Frames(90);
  EXPECT_NEAR(other, 0.5f, 1e-3);
  Frames(30);
  EXPECT_NEAR(other, 0.0f, 1e-3);
}

TEST_F(Tweening, KillStopsWithoutCallbackAndCompleteJumpsToTheEnd) {
  SceneObject& o = player.scene().Create("Box");
  RectTransform& rt = o.AddComponent<RectTransform>();
  bool done = false;
  Tweens::AnchorPosX(rt, 100, 1.0)->SetEase(Ease::Linear).OnComplete([&] { done = true; });
  Frames(30);
  // Kill finds tweens by their target and returns how many it stopped. The position stays where
  // the tween left it, at 50.
  EXPECT_EQ(Tweens::Kill(&rt), 1);
  Frames(30);
  EXPECT_NEAR(rt.anchoredPosition().x, 50, 1e-3);
  EXPECT_FALSE(done);

  auto t = Tweens::Scale(rt, 2.0f, 1.0);
  t->OnComplete([&] { done = true; });
  Frames(1);
  // Writes the end value, runs the callback and, as the tween is not kept, makes it inactive, all
  // without waiting for a frame.
  t->Complete();
  EXPECT_EQ(rt.localScale, (Vector3{2, 2, 2}));
  EXPECT_TRUE(done);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(Tweening, KeptTweensCanPauseAndRestart) {
  auto t = ToValue(1, 0.5);
  // Without this the tween would be dropped on finishing and could not be restarted.
  t->SetEase(Ease::Linear).SetKillOnFinish(false);
  Frames(15);
  t->Pause();
  // Paused frames do not count, so 15 + 15 played frames make up the half second.
  Frames(15);
  EXPECT_NEAR(value, 0.5f, 1e-3);
  t->Play();
  Frames(15);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_TRUE(t->IsActive());
  t->Restart();
  // Restart writes the start value back at once, before the next frame.
  EXPECT_EQ(value, 0);
  Frames(15);
  EXPECT_NEAR(value, 0.5f, 1e-3);
}

TEST_F(Tweening, SequencePlacesAppendJoinInsertIntervalAndCallback) {
  SceneObject& o = player.scene().Create("Toast");
  RectTransform& rt = o.AddComponent<RectTransform>();
  CanvasGroup& group = o.AddComponent<CanvasGroup>();
  group.alpha = 0;
  auto seq = Tweens::NewSequence();
  // The timeline in seconds: move up 0 to 0.5 with the joined fade 0 to 0.25, pause to 1.0,
  // callback at 1.0, move down 1.0 to 1.5. The inserted fade runs from 1.25 to 1.5 and so does not
  // lengthen the sequence.
  seq->Append(Tweens::AnchorPosY(rt, 40, 0.5)->SetEase(Ease::Linear).OnComplete([&] { log.push_back("up"); }))
      .Join(Tweens::Fade(group, 1, 0.25)->SetEase(Ease::Linear))
      .AppendInterval(0.5)
      .AppendCallback([&] { log.push_back("held"); })
      .Append(Tweens::AnchorPosY(rt, 0, 0.5)->SetEase(Ease::Linear))
      .Insert(1.25, Tweens::Fade(group, 0, 0.25)->SetEase(Ease::Linear));
  seq->OnComplete([&] { log.push_back("done"); });
  EXPECT_DOUBLE_EQ(seq->duration(), 1.5);
  Frames(15);  // 0.25 s
  EXPECT_NEAR(rt.anchoredPosition().y, 20, 1e-3);
  EXPECT_NEAR(group.alpha, 1, 1e-4);
  Frames(15);  // 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"up"}));
  Frames(30);  // 1.0 s: the callback
  EXPECT_EQ(log, (std::vector<std::string>{"up", "held"}));
  Frames(18);  // 1.3 s
  // 0.3 s into the way down, 40 · (1 − 0.3 / 0.5) = 16. The fade is 0.05 s in, 1 − 0.05 / 0.25 =
  // 0.8.
  EXPECT_NEAR(rt.anchoredPosition().y, 16, 1e-2);
  EXPECT_NEAR(group.alpha, 0.8f, 1e-3);
  Frames(12);
  EXPECT_EQ(log, (std::vector<std::string>{"up", "held", "done"}));
  EXPECT_NEAR(rt.anchoredPosition().y, 0, 1e-4);
  EXPECT_NEAR(group.alpha, 0, 1e-4);
}

TEST_F(Tweening, LoopingSequenceRewindsItsChildrenAndRunsCallbacksEachTime) {
  int calls = 0;
  auto seq = Tweens::NewSequence();
  seq->Append(ToValue(1, 0.5)->SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
  seq->SetLoops(3);
  Frames(45);  // 0.75 s: a quarter into the second loop
  EXPECT_EQ(calls, 1);
  // The child was rewound to 0 for the second loop and has run 0.25 of its 0.5 s.
  EXPECT_NEAR(value, 0.5f, 1e-3);
  Frames(45);
  // The third callback lies on the very end of the last loop and must still run.
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(value, 1);
}

TEST_F(Tweening, SequenceEaseWarpsTheWholeTimelineAndTheLastSettingWins) {
  auto seq = Tweens::NewSequence();
  // The child is linear, so the value shows the sequence's ease alone: OutQuad gives 0.75 at the
  // middle, InCubic would give 0.125.
  seq->Append(ToValue(1, 1.0)->SetEase(Ease::Linear));
  seq->SetEase(Ease::InCubic);
  seq->SetEase(Ease::OutQuad);
  Frames(30);
  EXPECT_NEAR(value, 0.75f, 1e-3);
}

TEST_F(Tweening, TweensDieWithTheirObjectAndKeepRunningWhileItIsInactive) {
  SceneObject& o = player.scene().Create("Box");
  RectTransform& rt = o.AddComponent<RectTransform>();
  auto t = Tweens::AnchorPosX(rt, 100, 1.0);
  t->SetEase(Ease::Linear);
  // Inactive objects still have their tweens advanced; only destroying the object ends them.
  o.SetActive(false);
  Frames(30);
  EXPECT_NEAR(rt.anchoredPosition().x, 50, 1e-3);
  o.Destroy();
  Frames(2);
  EXPECT_FALSE(t->IsActive());
}

TEST_F(Tweening, RotationsTakeTheShortWayOrAddWholeTurns) {
  SceneObject& o = player.scene().Create("Spinner");
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.SetLocalEulerAngles({0, 0, 350});
  // From 350 the short way to 10 is 20 degrees forwards, so the middle lies at 360, which is 0.
  Tweens::Rotate(rt, {0, 0, 10}, 1.0)->SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(rt.localEulerAngles().z, 0, 1e-2);  // through 360, not back through 180
  Frames(30);
  auto spin = Tweens::RotateBy(rt, {0, 0, -360}, 1.8);
  spin->SetEase(Ease::Linear).SetLoops(-1);
  Frames(54);  // half a turn
  // The first rotation ended at 10; half of −360 leads to −170, which reads as 190.
  EXPECT_NEAR(rt.localEulerAngles().z, 190, 0.05);
}

TEST_F(Tweening, PathRunsThroughItsPointsAtAnEvenSpeed) {
  SceneObject& o = player.scene().Create("Flyer");
  RectTransform& rt = o.AddComponent<RectTransform>();
  Tweens::Path(rt, {Vector3{100, 0, 0}, Vector3{200, 0, 0}}, 1.0)->SetEase(Ease::Linear);
  // The path starts at the object's own position, 0, so its two stretches are equally long and
  // half the time reaches the first point.
  Frames(30);
  EXPECT_NEAR(rt.position().x, 100, 0.5);
  Frames(30);
  EXPECT_NEAR(rt.position().x, 200, 1e-3);
}

}  // namespace
