// The page's canvas size, its fill bursts, the bucket bar and the spinning
// decoration, on the real page.

#include <cmath>

#include "GamePageSupport.h"
#include "game/effects/GamingParticleManager.h"
#include "game/effects/ProcessBarControllor.h"
#include "game/effects/RotateBySelf.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/ui/Image.h"
#include "ui/ClickParticleControllor.h"

namespace {

using gametest::GamePageTest;

TEST_F(GamePageTest, TheCanvasGetsTheLargestSquareOrTheFullHeightOfTheFreeSpace) {
  auto& metric = *page->rendererSizeMetric;
  // Free space of 900 x 1200 canvas units, centred 30 units above the page's middle.
  metric.metricTop->SetLocalPosition({0, 630, 0});
  metric.metricBottom->SetLocalPosition({0, -570, 0});
  metric.metricLeft->SetLocalPosition({-450, 0, 0});
  metric.metricRight->SetLocalPosition({450, 0, 0});
  struct Case {
    const char* kind;
    engine::Vector2 size;
  };
  // The free space is 630 + 570 = 1200 high and 900 wide. The square is limited by the width; the
  // wallpaper takes the full height, and its width follows from the 1080 : 2180 aspect, about
  // 594.5, which fits in 900.
  for (const Case& c : {Case{"normal", {900, 900}}, Case{"wallpaper", {1200 / (2180.0f / 1080), 1200}}}) {
    SCOPED_TRACE(c.kind);
    metric.SetRenderSpecific(core::ImageRenderSpecific::BuildByStringType(c.kind));
    EXPECT_NEAR(metric.adaptedSize().x, c.size.x, 0.01);
    EXPECT_NEAR(metric.adaptedSize().y, c.size.y, 0.01);
    // The free space centres at (630 - 570) / 2 = 30, and the offset is 70 less, so -40 for both
    // kinds.
    EXPECT_EQ(metric.adaptedCenterOffset(), (engine::Vector2{0, 30 - 70}));
  }
  EXPECT_NEAR(1200 / (2180.0f / 1080), 594.5, 0.05);
}

TEST_F(GamePageTest, FillBurstsLandOnTheFilledPointAndGoWhenTheirParticlesStop) {
  auto& particles = *page->gamingParticleManager;
  auto& layer = particles.sceneObject();
  // Points are fractions of this size, with (0.5, 0.5) at the content's anchor.
  particles.rendererSize = {600, 600};
  engine::Vector2 anchored = content().anchoredPosition();
  engine::Color colour{0.8f, 0.3f, 0.1f, 1};
  particles.PlayGameParticle(game::GameParticleType::AreaFinish, {0.5f, 0.5f}, colour);
  ASSERT_EQ(layer.childCount(), 1u);
  auto& area = layer.child(0);
  EXPECT_EQ(engine::RectTransformOf(area).anchoredPosition(), (anchored + engine::Vector2{0, 70}))
      << "at rest, 70 units above the content's anchor";
  auto* system = area.GetComponent<engine::ParticleSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(system->isPlaying());
  EXPECT_EQ(system->startColor.mode, engine::StartColor::Mode::Color);

  // Zoomed 2x: a point a quarter in from the lower-left lies 150 x 2 units off the anchor on each axis.
  content().localScale = {2, 2, 1};
  particles.PlayGameParticle(game::GameParticleType::PlanFinish, {0.25f, 0.25f}, colour);
  ASSERT_EQ(layer.childCount(), 2u);
  auto& plan = layer.child(1);
  // (0.25 - 0.5) x 600 x 2 = -300 on each axis. The zoom scales the distance from the middle but
  // not the 70 units of lift.
  EXPECT_EQ(engine::RectTransformOf(plan).anchoredPosition(), (anchored + engine::Vector2{-300, 70 - 300}));
  EXPECT_EQ(plan.GetComponent<engine::ParticleSystem>()->startColor.mode, engine::StartColor::Mode::RandomColor);

  particles.PlayGameParticle(static_cast<game::GameParticleType>(7), {0.5f, 0.5f}, colour);
  EXPECT_EQ(layer.childCount(), 2u) << "another type does nothing";
  // 90 frames are 1.5 s. Both bursts leave the layer during these steps, so area, plan and system
  // must not be used afterwards.
  player->StepFrames(90);  // past the bursts' one second
  EXPECT_EQ(layer.childCount(), 0u);
}

TEST_F(GamePageTest, TheBucketBarFillsFadesAndKeepsGrowingWhileItHides) {
  auto& bar = *page->processBarControllor;
  auto& barRect = engine::RectTransformOf(bar.myBar->sceneObject());
  EXPECT_EQ(barRect.sizeDelta, (engine::Vector2{0, 8})) << "reset when the page first ran";
  player->StepFrames(30);
  EXPECT_EQ(bar.myBar->color.a, 0);
  EXPECT_EQ(bar.BG->color.a, 0);

  bar.DisplayBar();
  player->StepFrames(20);  // 0.33 s: the bar is in, the background on its way
  EXPECT_NEAR(bar.myBar->color.a, 1, 1e-4);
  EXPECT_GT(bar.BG->color.a, 0.5f);
  EXPECT_LT(bar.BG->color.a, 1);
  bar.SetValue(0.5f);
  player->StepFrames(13);
  // Half of the full width of 96, reached within 13 frames, about 0.22 s.
  EXPECT_NEAR(barRect.sizeDelta.x, 48, 1e-3);

  // The reset brings the width from 48 back to 0, so the growth measured below starts from
  // nothing.
  bar.ResetBar();
  bar.showAutoAnimation();
  player->StepFrames(60);  // one of 3.5 s
  float grown = barRect.sizeDelta.x;
  // One second of a linear 3.5 s growth to 96 gives about 27.4.
  EXPECT_NEAR(grown, 96 / 3.5, 1);
  bar.DisableBar();
  EXPECT_EQ(barRect.sizeDelta.x, 0) << "the width jumps to nothing";
  player->StepFrames(10);
  // The tween sets the width from its elapsed time, so the jump to 0 lasts only until its next
  // update. After 70 frames it stands near 96 x 1.167 / 3.5 = 32, above the 27.4 noted before.
  EXPECT_GT(barRect.sizeDelta.x, grown) << "the running width tween belongs to the transform and runs on";
  player->StepFrames(10);
  // Twenty frames after DisableBar, about 0.33 s, both fades must be done.
  EXPECT_EQ(bar.myBar->color.a, 0);
  EXPECT_EQ(bar.BG->color.a, 0);
}

TEST_F(GamePageTest, ADecorationSpinsClockwiseAtTwentyFiveDegreesASecond) {
  auto& o = page->sceneObject().CreateChild("Pumpkin");
  auto& rt = engine::RectTransformOf(o);
  // The turn of 180 about y is there to show that the spin changes z alone.
  rt.SetLocalEulerAngles({0, 180, 10});
  o.AddComponent<game::RotateBySelf>();
  player->StepFrames(60);
  engine::Vector3 e = rt.localEulerAngles();
  // One second takes z from 10 to -15, which may be read back as 345; the remainder by 360 treats
  // both as equal.
  EXPECT_NEAR(std::remainder(e.z - (10 - 25), 360.0f), 0, 0.05);
  EXPECT_NEAR(std::remainder(e.y - 180, 360.0f), 0, 0.05);
}

}  // namespace
