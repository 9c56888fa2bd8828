// The colouring screen's progress indicator and the reset button's fades.

#include <gtest/gtest.h>

#include "game/buttons/GameViewProgress.h"
#include "game/buttons/GameViewResetButton.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

// The player must stay declared before the canvas: members are built in order, and the canvas
// initialiser creates its object in the player's scene.
struct Hud : ::testing::Test {
  engine::HeadlessPlayer player;
  engine::SceneObject& canvas = [this]() -> engine::SceneObject& {
    auto& c = player.scene().Create("Canvas");
    c.AddComponent<engine::Canvas>();
    return c;
  }();
};

TEST_F(Hud, TheProgressLabelRidesOnTheBarAndStaysInsideThePanel) {
  auto& panel = canvas.CreateChild("Progress");
  engine::RectTransformOf(panel).sizeDelta = {300, 60};
  auto& progress = panel.AddComponent<game::GameViewProgress>();
  auto& bar = panel.CreateChild("Bar");
  progress.bar = &bar.AddComponent<engine::Image>();
  auto& label = panel.CreateChild("Label");
  engine::RectTransformOf(label).sizeDelta = {80, 40};
  progress.text = &label.AddComponent<engine::Text>();
  struct Case {
    int value;
    const char* text;
    float bar, labelX;
  };
  // The bar grows from 20 to the panel's 300, so its width is 20 + 280 * value / 100: 66 gives 20
  // + 184.8 = 204.8. The label's x equals that width until its own half width of 40 and a gap of
  // 10 would cross the panel's edge.
  for (Case c : {Case{0, "0%", 20, 20}, Case{50, "50%", 160, 160}, Case{66, "66%", 204.8f, 204.8f},
                 Case{100, "100%", 300, 250}}) {
    progress.value(c.value);
    EXPECT_EQ(progress.value(), c.value);
    EXPECT_EQ(progress.text->text(), c.text);
    EXPECT_FLOAT_EQ(engine::RectTransformOf(bar).sizeDelta.x, c.bar) << c.value;
    EXPECT_FLOAT_EQ(engine::RectTransformOf(bar).sizeDelta.y, 20);
    EXPECT_FLOAT_EQ(engine::RectTransformOf(label).anchoredPosition().x, c.labelX)
        << c.value << ": at 100 % the label is pulled in to 300 - 40 - 10";
  }
}

class ResetButton : public Hud {
 protected:
  void SetUp() override {
    object = &canvas.CreateChild("ResetButton");
    image = &object->AddComponent<engine::Image>();
    button = &object->AddComponent<game::GameViewResetButton>();
    button->MyIamge = image;
  }
  // Converts seconds to frames at 60 a second. The cast drops a fraction, and the extra frame
  // makes sure the whole time has passed: 0.3 becomes 19 frames.
  void Frames(double seconds) { player.StepFrames(static_cast<int>(seconds * 60) + 1); }
  engine::SceneObject* object = nullptr;
  engine::Image* image = nullptr;
  game::GameViewResetButton* button = nullptr;
};

TEST_F(ResetButton, ZoomingShowsItOnceAndResettingFadesItOutAndSwitchesItOff) {
  button->OnScaleChanged();
  EXPECT_TRUE(button->shown());
  EXPECT_TRUE(object->activeSelf());
  Frames(0.1);
  // Seven frames have passed and ten follow, 17 since the first call. A fade begun again here
  // would have had just those ten.
  button->OnScaleChanged();  // a second zoom step does not start the fade again
  Frames(0.15);
  EXPECT_FLOAT_EQ(image->color.a, 1);
  button->OnScaleReset();
  Frames(0.3);
  EXPECT_FALSE(button->shown());
  EXPECT_FALSE(object->activeSelf());
  EXPECT_FLOAT_EQ(image->color.a, 0);
  button->OnScaleReset();  // reset while hidden: an invisible fade, still off
  Frames(0.3);
  EXPECT_FALSE(object->activeSelf());
}

TEST_F(ResetButton, AZoomRightAfterAResetKeepsTheButtonShown) {
  button->OnScaleChanged();
  Frames(0.3);
  // A hint's focus resets and zooms in one call; a pinch may end within the fade.
  button->OnScaleReset();
  // No frame runs between the two calls, so the fade-out is still pending when the button is shown
  // again. The 31 frames that follow outlast the 19 in which the test above sees a fade-out switch
  // the object off.
  button->OnScaleChanged();
  Frames(0.5);
  EXPECT_TRUE(button->shown());
  EXPECT_TRUE(object->activeSelf()) << "the stopped fade-out never switched the button off";
  EXPECT_FLOAT_EQ(image->color.a, 1);
}

}  // namespace
