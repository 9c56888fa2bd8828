// The scroll view: dragging, the logarithmic elastic edge, the spring back, inertia, and
// moving the content during a drag.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"

namespace {

using namespace engine;

// A 100 × 100 view in the middle of a 200 × 200 screen (x 50…150) showing
// the left end of a 300 × 100 content strip.
struct Scrolling : ::testing::Test {
  HeadlessPlayer player{[] {
    PlayerOptions o;
    o.screenWidth = 200;
    o.screenHeight = 200;
    return o;
  }()};
  ScriptedInput input;
  // Both pointers are set in SetUp() and refer to objects that belong to the player's scene, so
  // the fixture never frees them.
  ScrollView* view = nullptr;
  RectTransform* content = nullptr;

  void SetUp() override {
    SceneObject& canvas = player.scene().Create("Canvas");
    canvas.AddComponent<Canvas>();
    // Lets the pointer input find what lies under it on this canvas. The scripted drags depend on
    // it, while the tests that call the view's handlers directly go around it.
    canvas.AddComponent<PointerRaycaster>();
    EventSystem::Current().AddSource(input);
    SceneObject& v = canvas.CreateChild("View");
    v.AddComponent<Image>();
    v.AddComponent<RectMask>();
    view = &v.AddComponent<ScrollView>();
    view->vertical = false;
    RectTransformOf(v).sizeDelta = {100, 100};
    SceneObject& c = v.CreateChild("Content");
    content = &RectTransformOf(c);
    // With anchor and pivot both on the left edge, an anchored x of 0 puts the strip's left end
    // flush with the view's. The strip is 200 units longer than the view, so resting positions run
    // from -200 to 0.
    content->anchorMin = content->anchorMax = {0, 0.5f};
    content->pivot = {0, 0.5f};
    content->sizeDelta = {300, 100};
    view->content = content;
  }
  // Event data for calling the drag handlers directly. That skips the event system and its drag
  // threshold, so the distance counts from the position given to OnBeginDrag.
  PointerEventData At(float x) {
    PointerEventData d;
    d.position = {x, 100};
    return d;
  }
  // Negative values have scrolled towards the right end, and values above 0 have been pulled past
  // the left end.
  float X() const { return content->anchoredPosition().x; }
};

TEST_F(Scrolling, ContentFollowsTheDragOnceItBegins) {
  input.Down(1, 0, {140, 100});
  input.Move(2, 0, {125, 100});  // 15 pixels: the drag begins here
  input.Move(3, 0, {95, 100});
  input.Move(4, 0, {85, 101});
  // Read before any frame has run, since the scripted moves are played only by StepFrames().
  Vector2 start = content->anchoredPosition();
  player.StepFrames(4);
  EXPECT_TRUE(view->dragging());
  // The distance counts from 125, where the drag began, to 85. The 15 pixels before that are not
  // caught up on, otherwise this would be -55.
  EXPECT_NEAR(X() - start.x, -40, 1e-3);
  EXPECT_EQ(content->anchoredPosition().y, start.y) << "the vertical axis is off";
}

TEST_F(Scrolling, PastTheEndTheOvershootShrinksLogarithmically) {
  player.Step();
  auto d = At(100);
  view->OnBeginDrag(d);
  // The view is 100 wide, so pulls of 20, 50 and 100 move the content by about 7.9, 17.6 and 30.1.
  // Each event is measured from the start of the drag, so the pulls do not add up.
  for (float pull : {20.0f, 50.0f, 100.0f}) {
    d = At(100 + pull);
    view->OnDrag(d);
    EXPECT_NEAR(X(), 100 * std::log10(1 + pull / 100), 1e-3) << "pulled " << pull;
  }
}

TEST_F(Scrolling, ReleasedPastTheEndItSpringsBackWithoutOvershooting) {
  player.Step();
  auto d = At(100);
  view->OnBeginDrag(d);
  d = At(150);
  view->OnDrag(d);
  view->OnEndDrag(d);
  // Clears the speed left over from the drag, so that the spring alone moves the content from
  // here.
  view->StopMovement();
  float last = X();
  ASSERT_GT(last, 17);
  // Sixty frames are one second. In each of them the content may only move back towards 0 and
  // never beyond it. ASSERT stops at the first bad frame instead of reporting all that follow.
  for (int i = 0; i < 60; ++i) {
    player.Step();
    ASSERT_LE(X(), last + 1e-4);
    ASSERT_GE(X(), -1e-3);
    last = X();
  }
  EXPECT_NEAR(X(), 0, 0.05);
  EXPECT_LT(std::fabs(view->velocity().x), 1);
}

TEST_F(Scrolling, AGlideSlowsByTheDecelerationRateAndStops) {
  input.Down(1, 0, {140, 100});
  // The finger goes from 128 in frame 2 to 56 in frame 8, and is lifted there in frame 9.
  for (int f = 2; f <= 8; ++f) input.Move(f, 0, {140.0f - 12 * (f - 1), 100});
  input.Up(9, 0, {56, 100});
  player.StepFrames(9);
  EXPECT_FALSE(view->dragging());
  float v0 = view->velocity().x;
  // 12 pixels a frame is 720 a second. The bound is well below that, so the test does not depend
  // on how closely the velocity follows the finger.
  EXPECT_LT(v0, -300) << "the velocity followed the finger (12 pixels a frame)";
  float x0 = X();
  player.Step();
  float v1 = view->velocity().x;
  // The rate is the share of speed left after one second, so a frame keeps 0.135^(1/60), about
  // 0.967. The slowing comes before the move, as the next check uses v1 and not v0.
  EXPECT_NEAR(v1, v0 * std::pow(0.135f, 1 / 60.0f), 1e-2);
  EXPECT_NEAR(X(), x0 + v1 / 60, 1e-3);
  player.StepFrames(600);
  // Shrinking by a factor alone would never reach 0, so the view has to cut off small speeds for
  // this exact comparison to hold.
  EXPECT_EQ(view->velocity().x, 0);
  EXPECT_GE(X(), -200 - 1e-3) << "and it came back inside at the far end";
}

TEST_F(Scrolling, StopMovementAndDisablingEndTheGlide) {
  view->SetVelocity({-500, 0});
  player.Step();
  float x = X();
  EXPECT_LT(x, 0);
  view->StopMovement();
  player.Step();
  // The content is still within its range here, so no spring acts and it must not move at all.
  EXPECT_EQ(X(), x);
  view->SetVelocity({-500, 0});
  // Disabling drops the velocity that was just set, and a disabled view takes no new drag.
  view->SetEnabled(false);
  auto d = At(100);
  view->OnBeginDrag(d);
  EXPECT_FALSE(view->dragging());
  player.Step();
  EXPECT_EQ(X(), x);
  EXPECT_EQ(view->velocity(), Vector2::zero());
}

TEST_F(Scrolling, UpdateContentPosMovesTheContentWithoutLosingTheDrag) {
  // Far from both ends, so the elastic edge does not bend any of the numbers below.
  content->SetAnchoredPosition({-100, 0});
  player.Step();
  auto d = At(100);
  view->OnBeginDrag(d);
  d = At(90);
  view->OnDrag(d);
  EXPECT_NEAR(X(), -110, 1e-3);
  // The drag's starting point has to move along with the content. Otherwise the next event would
  // work from the old start and give -100 - 20 = -120 instead of -150, and the content would jump
  // back.
  view->UpdateContentPos({-30, 0, 0});
  EXPECT_NEAR(X(), -140, 1e-3);
  d = At(80);  // the finger goes on: both moves add up
  view->OnDrag(d);
  EXPECT_NEAR(X(), -150, 1e-3);
  // Outside a drag it just moves the content.
  view->OnEndDrag(d);
  view->UpdateContentPos({20, 0, 0});
  EXPECT_NEAR(X(), -130, 1e-3);
}

}  // namespace
