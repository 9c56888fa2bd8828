// Pinches, focusing and resets on the real game page: the rubber band past
// the zoom limits and the ease back, where a focused point lands, and that
// an animated reset reports every frame and never leaves the canvas frozen.

#include <cmath>

#include "GamePageSupport.h"
#include "game/view/GameView.h"

namespace {

using gametest::GamePageTest;

std::vector<float> Distances(float down, float slop, float factor, int steps) {
  // Each finger first steps `slop` / 2 outward, past the drag threshold; a
  // drag's first step moves nothing, so the pinch's factor counts from there.
  std::vector<float> d{down, down + slop};
  for (int i = 1; i <= steps; ++i) d.push_back((down + slop) * std::pow(factor, static_cast<float>(i) / steps));
  return d;
}

TEST_F(GamePageTest, APinchPastALimitShowsTheRubberBandThenEasesBackToTheLimit) {
  struct Case {
    const char* what;
    float down, factor;
    float shown;   // the scale at the fingers' last step
    float settle;  // where it ends
  };
  const Case cases[] = {
      {"twice the maximum", 40, 16, 8 + 8 * std::log10(38.0f / 30), 8},
      {"half the minimum", 400, 0.45f, 0.9f - 0.9f * std::log10(1.225f), 0.9f},
      {"within the limits", 100, 2, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zoom().Reset(true, 1);
    player->StepFrames(3);
    canvasEvents->seen.clear();
    busRecorder.seen.clear();
    engine::Vector2 centre = PicturePoint({0.3f, 0.6f});
    engine::Vector2 under = Normalised(centre);
    int64_t f = frame() + 1;
    auto distances = Distances(c.down, 24, c.factor, 8);
    int64_t up = input.Pinch(f, centre, distances, {0, 1});
    StepTo(up - 1);
    EXPECT_NEAR(content().localScale.x, c.shown, 1e-3);
    // Each finger's step re-anchors on the midpoint it makes and then pans
    // by the midpoint's move, so the point drifts by second-order amounts.
    EXPECT_NEAR(Normalised(centre).x, under.x, 1e-2) << "the pinched point stays under the fingers";
    EXPECT_NEAR(Normalised(centre).y, under.y, 1e-2);
    auto zoomsDuring = canvasEvents->Of("GameViewRendererZoomChanged");
    ASSERT_FALSE(zoomsDuring.empty());
    EXPECT_NEAR(zoomsDuring.back().scale, c.shown, 1e-3);
    canvasEvents->seen.clear();

    StepTo(up);
    EXPECT_EQ(BusCount(core::BusMessageTypes::GameViewScaleChanged), 1);
    player->StepFrames(120);
    if (c.settle == c.shown)
      EXPECT_NEAR(content().localScale.x, c.settle, 1e-4);
    else
      EXPECT_EQ(content().localScale.x, c.settle) << "exactly on the limit";
    EXPECT_EQ(BusCount(core::BusMessageTypes::GameViewScaleChanged), 1) << "once, when the fingers lift";
    auto zooms = canvasEvents->Of("GameViewRendererZoomChanged");
    auto ends = canvasEvents->Of("GameViewRendererTranslationEnd");
    if (c.settle == c.shown) {
      EXPECT_TRUE(zooms.empty()) << "no revision inside the limits";
      EXPECT_EQ(ends.size(), 1u) << "the end of the movement only";
      continue;
    }
    ASSERT_GE(zooms.size(), 3u);
    EXPECT_EQ(zooms.back().scale, c.settle) << "the last zoom event sits on the limit";
    for (std::size_t i = 1; i < zooms.size(); ++i) {
      EXPECT_GT(zooms[i].time, zooms[i - 1].time) << "one a frame";
      EXPECT_LE(std::fabs(zooms[i].scale - c.settle), std::fabs(zooms[i - 1].scale - c.settle));
    }
    // The fingers lift together while the midpoint's last step was large: the
    // second lift is a swipe whose glide (of speed zero) ends the next frame.
    ASSERT_EQ(ends.size(), 2u) << "the movement's end, then the revision's";
    EXPECT_EQ(ends.back().time, zooms.back().time);
    EXPECT_EQ(canvasEvents->seen.back().name, "GameViewRendererTranslationEnd");
  }
}

TEST_F(GamePageTest, FocusingPutsThePointAtTheViewCentreAtTheAskedScale) {
  struct Case {
    engine::Vector2 point;
    float normalizedZoom, scale;
  };
  const Case cases[] = {{{0.5f, 0.5f}, 0, 0.9f}, {{0.2f, 0.7f}, 1, 8}, {{0.8f, 0.15f}, 0.5f, 4.45f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "focus (" << c.point.x << ", " << c.point.y << ") at " << c.normalizedZoom);
    busRecorder.seen.clear();
    zoom().Focus(c.point, c.normalizedZoom);
    EXPECT_TRUE(zoom().isReseting);
    EXPECT_EQ(BusCount(core::BusMessageTypes::GameViewScaleChanged), 1);
    for (int i = 0; i < 300 && zoom().isReseting; ++i) player->Step();
    ASSERT_FALSE(zoom().isReseting);
    player->StepFrames(2);  // the scroll view is back on and must leave it there
    EXPECT_NEAR(content().localScale.x, c.scale, 1e-3);
    engine::Vector2 at = PicturePoint(c.point), focus = ViewFocus();
    EXPECT_NEAR(at.x, focus.x, 0.5);
    EXPECT_NEAR(at.y, focus.y, 0.5);
  }
}

TEST_F(GamePageTest, AnAnimatedResetReportsEveryFrameAndLeavesTheToolsUsableHoweverItEnds) {
  enum class End { Settles, ImmediateReset, ClearState, PageOff };
  for (End end : {End::Settles, End::ImmediateReset, End::ClearState, End::PageOff}) {
    SCOPED_TRACE(static_cast<int>(end));
    zoom().Focus({0.2f, 0.3f}, 0.6f);
    for (int i = 0; i < 300 && zoom().isReseting; ++i) player->Step();
    canvasEvents->seen.clear();
    busRecorder.seen.clear();

    int64_t first = frame();
    zoom().Reset(false, 1);
    EXPECT_TRUE(zoom().isReseting);
    EXPECT_FALSE(page->scrollView->enabled());
    EXPECT_EQ(BusCount(core::BusMessageTypes::GameViewScaleReset), 1);
    zoom().Reset(false, 1);  // one runs: nothing new starts, the message still goes
    EXPECT_EQ(BusCount(core::BusMessageTypes::GameViewScaleReset), 2);
    int frames = end == End::Settles ? 300 : 5;
    for (int i = 0; i < frames && zoom().isReseting; ++i) player->Step();
    switch (end) {
      case End::Settles: break;
      case End::ImmediateReset: zoom().Init(0.9f, 8, page->rendererSizeMetric->adaptedCenterOffset()); break;
      case End::ClearState: zoom().ClearState(); break;
      case End::PageOff:
        page->view->SetVisible(false);
        player->Step();
        page->view->SetVisible(true);
        break;
    }
    EXPECT_FALSE(zoom().isReseting);
    EXPECT_TRUE(page->scrollView->enabled());
    if (end == End::Settles) {
      EXPECT_NEAR(content().localScale.x, 1, 1e-3);
      // Every frame of the reset, from the call on, told the zoom and the position.
      int64_t frames = frame() - first + 1;
      auto zooms = canvasEvents->Of("GameViewRendererZoomChanged");
      auto ends = canvasEvents->Of("GameViewRendererTranslationEnd");
      EXPECT_EQ(static_cast<int64_t>(zooms.size()), frames);
      EXPECT_EQ(zooms.size(), ends.size());
      for (std::size_t i = 1; i < zooms.size(); ++i) EXPECT_GT(zooms[i].time, zooms[i - 1].time);
    }
    // The canvas takes a drag again.
    player->StepFrames(2);
    engine::Vector2 before = content().anchoredPosition();
    engine::Vector2 from = ViewFocus();  // the picture may be anywhere when the reset was cut short
    int64_t up = input.Drag(frame() + 1, 0, from, from + engine::Vector2{0, -80}, 8);
    StepTo(up + 1);
    EXPECT_LT(content().anchoredPosition().y, before.y - 40);
  }
}

}  // namespace
