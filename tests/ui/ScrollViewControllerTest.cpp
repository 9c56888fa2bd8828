// Nested scroll views take a drag only along the axis they scroll; the view
// that took it keeps it until it ends.

#include <gtest/gtest.h>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "ui/EnginePointerEventParser.h"
#include "ui/ScrollViewController.h"

namespace {

// Sends pointer events to an item nested in scroll views and checks which controller takes the
// drag. Build makes the scene, Drag plays a press and the start of a drag, and the test then
// continues or ends the gesture with the same record. The events enter at the item's parser and
// are offered to the scrollers around it. Build has to run before Drag, which uses the parser it
// stores.
class ScrollViewControllerTest : public ::testing::Test {
 protected:
  // A vertical page holding a horizontal slider holding an item.
  void Build(bool withSlider) {
    auto canvas = std::make_unique<engine::SceneObject>("canvas");
    canvas->AddComponent<engine::Canvas>();
    auto& pageObject = canvas->CreateChild("page");
    page = &AddScroller(pageObject, false, true);
    engine::SceneObject* holder = &pageObject;
    // The item goes into the innermost scroller, so the slider is offered a drag before the page.
    // Without a slider the pointer stays null, and a test must not touch it.
    if (withSlider) {
      auto& sliderObject = pageObject.CreateChild("slider");
      slider = &AddScroller(sliderObject, true, false);
      holder = &sliderObject;
    }
    auto& item = holder->CreateChild("item");
    parser = &item.AddComponent<ui::EnginePointerEventParser>();
    player.scene().Add(std::move(canvas));
    player.Step();
  }
  // The controller type is a parameter so that a test can put a subclass into the same set-up.
  template <class Controller = ui::ScrollViewController>
  Controller& AddScroller(engine::SceneObject& o, bool horizontal, bool vertical) {
    auto& rt = engine::RectTransformOf(o);
    rt.sizeDelta = {200, 200};
    auto& content = o.CreateChild("content");
    auto& contentRect = engine::RectTransformOf(content);
    // The content is ten times the size of the view on both sides, so there is room to scroll
    // either way and just the two flags decide the axis.
    contentRect.sizeDelta = {2000, 2000};
    auto& scroll = o.AddComponent<engine::ScrollView>();
    scroll.content = &contentRect;
    scroll.horizontal = horizontal;
    scroll.vertical = vertical;
    o.AddComponent<ui::NodeComponent>();
    return o.AddComponent<Controller>();
  }
  // Stops short of the release, so a test can look at the drag while it is under way and then send
  // OnPointerUp itself. The delta is applied twice: {2, 30} takes the pointer from {270, 480} to
  // {272, 510} at the start of the drag and to {274, 540} after it.
  void Drag(engine::Vector2 delta) {
    data = {};
    data.position = {270, 480};
    data.pressPosition = data.position;
    parser->OnPointerDown(data);
    data.delta = delta;
    data.position = data.position + delta;
    data.dragging = true;
    parser->OnBeginDrag(data);
    data.position = data.position + delta;
    parser->OnDrag(data);
  }
  engine::HeadlessPlayer player;
  ui::ScrollViewController* page = nullptr;
  ui::ScrollViewController* slider = nullptr;
  ui::EnginePointerEventParser* parser = nullptr;
  engine::PointerEventData data;
};

TEST_F(ScrollViewControllerTest, AVerticalDragOnTheSliderScrollsThePage) {
  Build(true);
  // About 86 degrees, so a vertical drag. The slider scrolls sideways only and leaves it to the
  // page.
  Drag({2, 30});
  EXPECT_TRUE(page->dragging());
  EXPECT_FALSE(slider->dragging());
  parser->OnPointerUp(data);
  EXPECT_FALSE(page->dragging());
}

TEST_F(ScrollViewControllerTest, AHorizontalDragScrollsTheSliderAndStaysWithIt) {
  Build(true);
  Drag({30, 2});
  EXPECT_TRUE(slider->dragging());
  EXPECT_FALSE(page->dragging());
  // Later movement, even vertical, goes to the slider alone.
  data.delta = {0, 40};
  // The owner is chosen when the drag begins. Taken afresh, this delta of 90 degrees would count
  // as vertical and go to the page.
  parser->OnDrag(data);
  EXPECT_FALSE(page->dragging());
  parser->OnPointerUp(data);
  EXPECT_FALSE(slider->dragging());
}

TEST_F(ScrollViewControllerTest, AHorizontalDragWithNothingSidewaysIsOfferedAgainAsVertical) {
  Build(false);
  // At about 4 degrees the drag is first offered as horizontal. The page does not scroll that way
  // and there is no slider, so it takes the drag on the second, vertical offer.
  Drag({30, 2});
  EXPECT_TRUE(page->dragging());
}

TEST_F(ScrollViewControllerTest, HidingStopsTheGlideAndATouchStopsItToo) {
  Build(false);
  auto* scroll = page->sceneObject().GetComponent<engine::ScrollView>();
  scroll->SetVelocity({0, 500});
  page->SetVisible(false);
  EXPECT_EQ(scroll->velocity().y, 0);
  EXPECT_FALSE(scroll->enabled());
  // Showing the page enables the scroll view again but does not bring back the old velocity of
  // 500.
  page->SetVisible(true);
  EXPECT_TRUE(scroll->enabled());
  EXPECT_EQ(scroll->velocity().y, 0);

  scroll->SetVelocity({0, 500});
  engine::PointerEventData tap;
  // The press alone stops the glide; no release or drag is needed. It lands on the item and still
  // reaches the page around it.
  parser->OnPointerDown(tap);
  EXPECT_EQ(scroll->velocity().y, 0);
}

// The result is 1 for vertical and -1 for horizontal. Straight down counts as vertical too, so the
// limits of 30 and 150 degrees hold below the horizontal as well as above it.
TEST(DragDirection, MostlyVerticalMeansBetweenThirtyAndOneHundredFiftyDegrees) {
  EXPECT_EQ(ui::EnginePointerEventParser::DragDirection({0, 1}), 1);
  EXPECT_EQ(ui::EnginePointerEventParser::DragDirection({0, -1}), 1);
  EXPECT_EQ(ui::EnginePointerEventParser::DragDirection({1, 0}), -1);
  EXPECT_EQ(ui::EnginePointerEventParser::DragDirection({-1, 0.5f}), -1);  // about 153°
  EXPECT_EQ(ui::EnginePointerEventParser::DragDirection({1, 1}), 1);       // 45°
  EXPECT_EQ(ui::EnginePointerEventParser::DragDirection({1.8f, 1}), -1);   // about 29°
}

// A list view that reads the last drag's pointer record, as subclasses do.
class RecordReader : public ui::ScrollViewController {
 public:
  using ScrollViewController::lastPointerData;
};

TEST_F(ScrollViewControllerTest, TheLastPointerRecordOutlivesThePointer) {
  auto canvas = std::make_unique<engine::SceneObject>("canvas");
  canvas->AddComponent<engine::Canvas>();
  auto& list = AddScroller<RecordReader>(canvas->CreateChild("list"), false, true);
  parser = &list.sceneObject().CreateChild("item").AddComponent<ui::EnginePointerEventParser>();
  player.scene().Add(std::move(canvas));
  player.Step();
  EXPECT_EQ(list.lastPointerData(), nullptr);
  {
    // The event system's record of a pointer goes when the pointer is lifted.
    auto pointer = std::make_unique<engine::PointerEventData>();
    pointer->position = {270, 480};
    pointer->pressPosition = pointer->position;
    parser->OnPointerDown(*pointer);
    pointer->delta = {0, 30};
    pointer->position = {270, 510};
    pointer->dragging = true;
    parser->OnBeginDrag(*pointer);
    pointer->position = {270, 540};
    parser->OnDrag(*pointer);
    parser->OnPointerUp(*pointer);
  }
  ASSERT_NE(list.lastPointerData(), nullptr);
  // The record was destroyed at the end of the block, so the controller has to keep a copy, not a
  // pointer to it. The position went 480, 510, 540, and the last of these is the one kept.
  EXPECT_EQ(list.lastPointerData()->position.y, 540);
}

}  // namespace
