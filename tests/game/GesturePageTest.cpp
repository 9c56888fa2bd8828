// Taps, presses, drags and swipes on the real game page, fed as scripted
// pointers through the engine's event system: the gesture events the
// dispatcher makes, and what reaches the game controller.

#include <algorithm>

#include "GamePageSupport.h"
#include "game/palette/GameViewPlanItemView.h"

namespace {

using gametest::GamePageTest;
using Names = std::vector<std::string>;

constexpr double kFrame = 1.0 / 60;

TEST_F(GamePageTest, TheCanvasPaletteAndButtonLayerSendTheirEventsUpToThePage) {
  ASSERT_NE(page->planItemView, nullptr);
  auto reachesPage = [&](engine::SceneObject& from) {
    auto* node = from.GetComponent<ui::NodeComponent>();
    for (ui::Node* n = node ? &node->node() : nullptr; n; n = n->parent())
      if (n == &page->node->node()) return true;
    return false;
  };
  EXPECT_TRUE(reachesPage(page->touches->sceneObject()));
  EXPECT_TRUE(reachesPage(page->planItemView->sceneObject()));
  EXPECT_TRUE(reachesPage(*page->buttonLayer));
}

TEST_F(GamePageTest, ATapGivesHoldReleaseClickAndReachesTheControllerAsAPointOfThePicture) {
  struct Case {
    engine::Vector2 at;  // normalised picture point tapped
    int downFrames;      // frames between down and up
    bool onPicture;
  };
  const Case cases[] = {
      {{0, 0}, 1, true},       // lower-left corner, shorter than the hold delay
      {{1, 1}, 1, true},       // upper-right corner
      {{0.25f, 0.75f}, 5, true},  // longer than the hold delay: the hold comes from its timer
      {{0.5f, 1.1f}, 1, false},   // above the picture: a gesture, but nothing for the controller
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tap at (" << c.at.x << ", " << c.at.y << ")");
    gestures->seen.clear();
    canvasEvents->seen.clear();
    // A hair inside, so that float rounding of the corner itself cannot put it outside.
    engine::Vector2 p = PicturePoint(c.at);
    p += (PicturePoint({0.5f, 0.5f}) - p) * 1e-5f;
    int64_t f = frame() + 1;
    input.Down(f, 0, p);
    input.Up(f + c.downFrames, 0, p);
    StepTo(f + c.downFrames + 2);
    EXPECT_EQ(gestures->Names(), (Names{"MultiTouchHold", "MultiTouchRelease", "MultiTouchClick"}));
    auto clicks = canvasEvents->Of("GameViewRendererClick");
    if (!c.onPicture) {
      EXPECT_TRUE(clicks.empty());
      continue;
    }
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0].position.x, c.at.x, 1e-3);
    EXPECT_NEAR(clicks[0].position.y, c.at.y, 1e-3);
    // The cursor marks the tapped point.
    auto cursor = zoom().cursor->position();
    EXPECT_NEAR(cursor.x, p.x, 1e-2);
    EXPECT_NEAR(cursor.y, p.y, 1e-2);
  }
}

TEST_F(GamePageTest, AStillPressGivesHoldThenLongPressAtTheirDelaysAndNoClickWhenLifted) {
  engine::Vector2 p = PicturePoint({0.5f, 0.5f});
  int64_t f = frame() + 1;
  input.Down(f, 0, p);
  StepTo(f);
  double downTime = engine::FrameLoop::Current().time().time;
  StepTo(f + 70);
  ASSERT_EQ(gestures->Names(), (Names{"MultiTouchHold", "MultiTouchLongPress"}));
  // A wait resumes in the first frame at which its time has passed.
  double hold = gestures->seen[0].time - downTime, longPress = gestures->seen[1].time - downTime;
  EXPECT_GE(hold, 0.033 - 1e-9);
  EXPECT_LT(hold, 0.033 + kFrame);
  EXPECT_GE(longPress, 1.0 - 1e-9);
  EXPECT_LT(longPress, 1.0 + kFrame);
  auto presses = canvasEvents->Of("GameViewRendererLongPress");
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_NEAR(presses[0].position.x, 0.5f, 1e-3);
  EXPECT_NEAR(presses[0].position.y, 0.5f, 1e-3);

  input.Up(frame() + 1, 0, p);
  player->StepFrames(2);
  EXPECT_EQ(gestures->Names(), (Names{"MultiTouchHold", "MultiTouchLongPress", "MultiTouchRelease"}));
  EXPECT_TRUE(canvasEvents->Of("GameViewRendererClick").empty());
}

TEST_F(GamePageTest, ADragMovesTheCanvasWithTheFingerAndStopsWhenTheFingerRestedBeforeLifting) {
  engine::Vector2 from = PicturePoint({0.5f, 0.5f}), to = from + engine::Vector2{-120, 60};
  engine::Vector2 pictureUnder = Normalised(from);
  int64_t f = frame() + 1;
  for (int i = 0; i <= 12; ++i) {
    engine::Vector2 at = engine::Vector2::Lerp(from, to, i / 12.0f);
    if (i == 0) input.Down(f, 0, at);
    else input.Move(f + i, 0, at);
  }
  // The finger rests for 0.2 s before it lifts: no swipe.
  input.Up(f + 24, 0, to);
  StepTo(f + 24);
  auto names = gestures->Names();
  ASSERT_GE(names.size(), 4u);
  // The finger crossed the drag threshold before the hold delay: no hold.
  EXPECT_EQ(names.front(), "MultiTouchBeginDrag");
  EXPECT_EQ(names[1], "MultiTouchDrag");
  EXPECT_EQ(Names(names.end() - 2, names.end()), (Names{"MultiTouchEndDrag", "MultiTouchRelease"}));
  // The picture point that was under the finger went with it, less the
  // threshold the pointer crossed before the drag began.
  engine::Vector2 now = PicturePoint(pictureUnder);
  EXPECT_NEAR(now.x - from.x, -120 + 120 * 10.0f / 134.16f, 12);
  EXPECT_LT(now.x, from.x - 90);
  EXPECT_GT(now.y, from.y + 45);
  EXPECT_EQ(canvasEvents->Of("GameViewRendererTranslationEnd").size(), 1u);
  auto rest = content().anchoredPosition();
  player->StepFrames(30);
  EXPECT_EQ(content().anchoredPosition(), rest) << "no glide after a normal release";
}

TEST_F(GamePageTest, ASwipeGlidesOnAndEndsWhenItSlowsOrWhenAFingerComesDown) {
  for (bool interrupt : {false, true}) {
    SCOPED_TRACE(interrupt ? "stopped by a finger" : "left to slow down");
    zoom().Reset(true, 2);  // room to glide in every direction
    player->StepFrames(3);
    gestures->seen.clear();
    canvasEvents->seen.clear();
    engine::Vector2 from = PicturePoint({0.5f, 0.5f});
    int64_t up = input.Drag(frame() + 1, 0, from, from + engine::Vector2{200, 0}, 6);
    StepTo(up);
    EXPECT_EQ(gestures->Names().back(), "MultiTouchSwipe");
    for (auto& n : gestures->Names()) EXPECT_NE(n, "MultiTouchRelease");
    EXPECT_NEAR(gestures->seen.back().data.delta.x, 200.0f / 6 * 60, 1) << "the swipe carries pixels a second";
    float atLift = content().anchoredPosition().x;
    player->StepFrames(5);
    EXPECT_GT(content().anchoredPosition().x, atLift + 20) << "it glides on";
    EXPECT_TRUE(canvasEvents->Of("GameViewRendererTranslationEnd").empty());
    if (interrupt) {
      input.Down(frame() + 1, 0, from);
      player->StepFrames(4);  // past the hold delay
      EXPECT_EQ(canvasEvents->Of("GameViewRendererTranslationEnd").size(), 1u);
      float stopped = content().anchoredPosition().x;
      player->StepFrames(5);
      EXPECT_EQ(content().anchoredPosition().x, stopped);
      input.Up(frame() + 1, 0, from);
      player->StepFrames(2);
    } else {
      player->StepFrames(600);
      EXPECT_EQ(canvasEvents->Of("GameViewRendererTranslationEnd").size(), 1u) << "once, when the glide died down";
      EXPECT_LT(std::fabs(page->scrollView->velocity().x), 5);
    }
  }
}

}  // namespace

namespace {

TEST_F(GamePageTest, ASecondFingerTurnsTheDragIntoAPinchAndLiftingItHandsBackTheDrag) {
  zoom().Reset(true, 2);
  player->StepFrames(3);
  gestures->seen.clear();
  engine::Vector2 a = ViewFocus() + engine::Vector2{-60, 0}, b = ViewFocus() + engine::Vector2{80, 40};
  int64_t f = frame() + 1;
  input.Down(f, 0, a);
  input.Move(f + 1, 0, a + engine::Vector2{-20, 0});  // a drag of one finger
  engine::Vector2 aLanded = a + engine::Vector2{-30, 0};
  input.Move(f + 2, 0, aLanded);
  input.Down(f + 3, 1, b);
  input.Move(f + 4, 0, aLanded + engine::Vector2{-6, 0});  // the first finger moves first
  input.Move(f + 4, 1, b + engine::Vector2{20, 0});
  input.Move(f + 5, 0, aLanded + engine::Vector2{-12, 0});
  input.Move(f + 5, 1, b + engine::Vector2{40, 0});
  input.Up(f + 6, 1, b + engine::Vector2{40, 0});
  engine::Vector2 aAtEnd = aLanded + engine::Vector2{-12, 0};
  input.Move(f + 7, 0, aAtEnd + engine::Vector2{0, -15});
  input.Move(f + 8, 0, aAtEnd + engine::Vector2{0, -30});
  input.Up(f + 20, 0, aAtEnd + engine::Vector2{0, -30});
  StepTo(f + 21);

  auto names = gestures->Names();
  auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  ASSERT_LT(at("MultiTouchBeginPinch"), static_cast<long>(names.size()));
  ASSERT_LT(at("MultiTouchEndPinch"), static_cast<long>(names.size()));
  const auto& begin = gestures->seen[at("MultiTouchBeginPinch")].data;
  EXPECT_EQ(begin.position, (aLanded + b) * 0.5f) << "the midpoint of where both were when the second landed";
  const auto& end = gestures->seen[at("MultiTouchEndPinch")].data;
  EXPECT_EQ(end.delta, engine::Vector2::zero());
  EXPECT_EQ(end.position, aAtEnd);
  // The remaining finger goes on as a drag, without a new begin, from where it was.
  std::vector<std::string> after(names.begin() + at("MultiTouchEndPinch") + 1, names.end());
  EXPECT_EQ(after, (Names{"MultiTouchDrag", "MultiTouchDrag", "MultiTouchEndDrag", "MultiTouchRelease"}));
  EXPECT_EQ(gestures->seen[at("MultiTouchEndPinch") + 1].data.position, aAtEnd);
  EXPECT_EQ(std::count(names.begin(), names.end(), "MultiTouchBeginDrag"), 1);
  EXPECT_FALSE(zoom().dragging());
}

TEST_F(GamePageTest, MovingWithScaleFreezesTheCanvasUntilAResetOrClearState) {
  engine::Vector3 target = content().position() + engine::Vector3{40, -30, 0};
  zoom().TranslateWithScale(target, 1.5f);
  EXPECT_FALSE(page->scrollView->enabled());
  player->StepFrames(60);  // past its 0.8 s
  EXPECT_NEAR(content().position().x, target.x, 1e-3);
  EXPECT_NEAR(content().localScale.x, 1.5f, 1e-4);
  EXPECT_TRUE(canvasEvents->Of("GameViewRendererZoomChanged").empty()) << "it sends nothing";
  EXPECT_FALSE(page->scrollView->enabled());
  zoom().ClearState();
  EXPECT_TRUE(page->scrollView->enabled());
}

}  // namespace
