// The palette strip, built from its prefab on a headless screen and driven by taps: its slot geometry,
// scrolling to a plan, selection by tap, removal of finished plans, the number colour and the eased fill.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "game/palette/GameViewPlanItem.h"
#include "game/palette/GameViewPlanItemView.h"
#include "game/palette/PlanItemPrefab.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/InputSource.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "ui/NodeEvent.h"

namespace {

using game::GameViewPlanItem;
using game::GameViewPlanItemFocused;
using game::GameViewPlanItemView;

// Catches the palette's focus events above the strip, as the game controller does.
class FocusCatcher : public engine::Component {
 public:
  FocusCatcher() {
    // Handlers are found by event name, so this string must match the name the palette dispatches.
    ui::NodeHandlers::Declare<FocusCatcher>(
        [](auto& t) { t.Add("GameViewPlanItemFocused", &FocusCatcher::OnGameViewPlanItemFocused); });
  }
  void OnGameViewPlanItemFocused(ui::NodeEvent& e, ui::Node& dispatcher) {
    // The cast is unchecked and holds because this handler is registered for that one event name.
    focused.push_back(static_cast<GameViewPlanItemFocused&>(e).index);
    e.captor = &dispatcher;
  }
  // Plan numbers in order of arrival, not slots: plan 3 in slot 2 is recorded as 3.
  std::vector<int> focused;
};

class Palette : public ::testing::Test {
 protected:
  // The catcher sits on the canvas, an ancestor of the strip, so focus events sent upwards from
  // the strip can reach it. The raycaster on the same canvas lets scripted pointers hit the strip.
  void SetUp() override {
    engine::SceneObject& canvas = player.scene().Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::PointerRaycaster>();
    canvas.AddComponent<ui::NodeComponent>();
    catcher = &canvas.AddComponent<FocusCatcher>();
    engine::SceneObject& strip = canvas.AddChild(game::PaletteStripPrefab()());
    view = strip.GetComponent<GameViewPlanItemView>();
    engine::EventSystem::Current().AddSource(input);
    player.Step();
  }
  // The event system and the global config are shared beyond this fixture. The input source is a
  // member and must be taken out before it is destroyed, and a config left set would carry over
  // into the next test.
  void TearDown() override {
    engine::EventSystem::Current().RemoveSource(input);
    core::Framework::SetGlobalConfig(nullptr);
  }

  // Plans numbered 1..n with `areas` areas each, of one colour.
  void GivePlans(int n, int areas = 4) {
    // The fixture owns the plans and the view gets raw pointers, so they have to stay alive while
    // the strip shows them.
    plans.clear();
    std::vector<data::Plan*> given;
    for (int i = 1; i <= n; ++i) {
      auto info = std::make_shared<data::PlanInfo>();
      info->index = i;
      info->fillColor = "#3366cc";
      // The number of indices sets how many areas a plan has, which is the divisor of its
      // progress; the zeros are filler.
      info->indices = std::make_shared<std::vector<int32_t>>(static_cast<std::size_t>(areas), 0);
      plans.push_back(std::make_unique<data::Plan>(info));
      given.push_back(plans.back().get());
    }
    view->plans(given);
  }
  std::vector<int> Numbers() const {
    std::vector<int> out;
    for (auto* item : view->items()) out.push_back(item->index());
    return out;
  }
  // A tap at a content x on the strip's middle row (the content starts at the screen's left edge).
  void TapContentX(float x) {
    float y = engine::RectTransformOf(view->sceneObject()).position().y + 75;
    // Down and up fall in successive future frames, and the third step leaves a frame after the
    // release. The x works as a screen position while the strip is unscrolled, as with three
    // plans, whose content is no wider than the screen.
    int64_t f = player.frameCount() + 1;
    input.Down(f, 0, {x, y});
    input.Up(f + 1, 0, {x, y});
    player.StepFrames(3);
  }
  // Call this before the removal it should affect. With the effect off, tests can check the result
  // straight after RemoveSelectedItem, without stepping frames.
  void WithBrushEffect(bool on) {
    auto config = std::make_unique<core::GlobalConfig>();
    config->coloringEffect.brush_open = on ? 1 : 0;
    core::Framework::SetGlobalConfig(std::move(config));
  }

  engine::HeadlessPlayer player{[] {
    engine::PlayerOptions o;
    o.screenWidth = 750;
    o.screenHeight = 1334;
    return o;
  }()};
  engine::ScriptedInput input;
  GameViewPlanItemView* view = nullptr;
  FocusCatcher* catcher = nullptr;
  std::vector<std::unique_ptr<data::Plan>> plans;
};

TEST_F(Palette, TenPlansLayOutInSlotsAndSwitchPlanScrollsAsTheSlotGeometrySays) {
  GivePlans(10);
  // Ten slots of 118 and a margin of 25 at both ends: 25 + 1180 + 25 = 1230. A swatch is placed by
  // its centre, 59 into its slot, so slot 3 is at 25 + 354 + 59 = 438.
  EXPECT_EQ(view->ContentWidthFor(10), 1230);
  EXPECT_EQ(view->ContentWidthFor(2), 750) << "never narrower than the strip";
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(view->selectedIndex(), 0);
  EXPECT_EQ(catcher->focused, (std::vector<int>{1})) << "giving the plans selects the first";
  EXPECT_FLOAT_EQ(engine::RectTransformOf(view->items()[3]->sceneObject()).anchoredPosition().x, 59 + 25 + 354);

  struct Case {
    int plan, slot;
    float x;
  };
  // The scroll leaves three slots to the left of the chosen one. Slot 5 gives 25 + 2 * 118 = 261;
  // slot 2 would give a negative offset and stays at 0; slot 8 would give 615 and is held at 479,
  // one short of the 1230 - 750 = 480 of overhang.
  for (Case c : {Case{3, 2, 0}, Case{6, 5, -261}, Case{9, 8, -479}}) {
    view->SwitchPlan(c.plan);
    player.StepFrames(70);  // the scroll takes a second
    EXPECT_NEAR(view->content().anchoredPosition().x, c.x, 0.01f) << "plan " << c.plan;
    EXPECT_EQ(view->selectedIndex(), c.slot);
    EXPECT_EQ(catcher->focused.back(), c.plan);
  }
  // The count is compared, not the last entry, so that a repeated focus event for plan 9 would be
  // noticed too.
  auto before = catcher->focused.size();
  view->SwitchPlan(42);
  EXPECT_EQ(catcher->focused.size(), before) << "a plan not in the strip does nothing";
}

TEST_F(Palette, ATapSelectsTheSlotUnderItAndTapsOutsideEverySlotSelectNothing) {
  GivePlans(3);
  TapContentX(143.5f);  // slot 1 starts at 25 + 118 = 143
  EXPECT_EQ(view->selectedIndex(), 1);
  EXPECT_TRUE(view->items()[1]->selected());
  EXPECT_FALSE(view->items()[0]->selected());
  TapContentX(142.5f);
  EXPECT_EQ(view->selectedIndex(), 0);
  TapContentX(20);   // the left margin
  TapContentX(500);  // past the third swatch
  EXPECT_EQ(view->selectedIndex(), 0);
  // The first 1 comes from GivePlans, then one entry for each tap that hit a slot. The taps at 20
  // and 500 add nothing, as three slots cover 25 up to 379.
  EXPECT_EQ(catcher->focused, (std::vector<int>{1, 2, 1}));
  // A slot includes its left edge and excludes its right: slot 0 runs from 25 up to, but not
  // including, 143.
  EXPECT_EQ(view->SlotAt(24.9f), -1);
  EXPECT_EQ(view->SlotAt(142.9f), 0);
  EXPECT_EQ(view->SlotAt(143), 1);

  view->touchEnabled(false);
  TapContentX(143.5f);
  EXPECT_EQ(view->selectedIndex(), 0) << "taps are ignored while touch is off";
}

TEST_F(Palette, RemovingFinishedPlansSelectsTheNextOrTheNewLastAndSlidesTheRestIntoTheGap) {
  WithBrushEffect(false);
  GivePlans(4);
  view->selectedIndex(1);
  view->RemoveSelectedItem(true);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(view->selectedIndex(), 1);
  EXPECT_EQ(catcher->focused.back(), 3) << "the next plan moved into the slot and is selected";
  EXPECT_FLOAT_EQ(engine::RectTransformOf(view->items()[1]->sceneObject()).anchoredPosition().x, 59 + 25 + 118);

  view->selectedIndex(2);
  // Slot 2 was the last of three, so after the removal that index is past the end and the
  // selection steps back to 1.
  view->RemoveSelectedItem(true);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 3}));
  EXPECT_EQ(view->selectedIndex(), 1) << "removing the last swatch selects the new last";
  EXPECT_EQ(catcher->focused.back(), 3);

  view->RemoveSelectedItem(false);
  EXPECT_EQ(Numbers(), (std::vector<int>{1}));
  EXPECT_EQ(view->selectedIndex(), -1) << "without auto switch nothing is selected";
  EXPECT_EQ(view->selectedItem(), nullptr);
  view->RemoveSelectedItem(true);
  EXPECT_EQ(Numbers(), (std::vector<int>{1})) << "nothing selected: nothing removed";

  view->autoSelectNextItem();
  EXPECT_EQ(view->selectedIndex(), 0);
  view->RemoveSelectedItem(true);
  EXPECT_TRUE(Numbers().empty());
  EXPECT_EQ(view->selectedIndex(), -1) << "the only swatch went";
}

TEST_F(Palette, WithTheBrushEffectTheRemovedSwatchAnimatesAwayAndTheOthersGlideLeft) {
  // No config is set here, and the strip is still expected to animate; the tests that want
  // immediate removal turn the effect off explicitly.
  GivePlans(3);
  player.StepFrames(30);
  // Kept because the swatch leaves items() on removal, while its visibility is still checked after
  // the animation.
  GameViewPlanItem* removed = view->items()[0];
  auto task = view->RemoveSelectedItem(true);
  EXPECT_EQ(view->selectedIndex(), 0);
  EXPECT_EQ(catcher->focused.back(), 2) << "the next plan is selected before the animation's wait";
  EXPECT_FALSE(task.IsDone());
  player.StepFrames(90);
  ASSERT_TRUE(task.IsDone());
  EXPECT_FALSE(removed->visible());
  EXPECT_NEAR(engine::RectTransformOf(view->items()[0]->sceneObject()).anchoredPosition().x, 59 + 25, 0.01f)
      << "the next swatch glided into the first slot";
}

TEST_F(Palette, ThePlanNumberIsDarkOnLightSwatchesAndWhiteOnDarkOnes) {
  struct Case {
    engine::Color swatch;
    bool dark;
  };
  // The two greens share a hue, so saturation and brightness decide between them: the saturated
  // one has S = 0.65 / 0.85, about 0.76, against 0.44 for the light one.
  const Case cases[] = {
      {{1, 1, 0, 1}, true},              // pure yellow
      {{1, 0, 0, 1}, false},             // pure red
      {{1, 1, 1, 1}, true},              // white
      {{0, 0, 0, 1}, false},             // black
      {{0.5f, 0.9f, 0.5f, 1}, true},     // light green: in the hue window, V 0.9, S 0.44
      {{0.2f, 0.85f, 0.2f, 1}, false},   // saturated green at V 0.85
      {{0.85f, 0.8f, 0.82f, 1}, true},   // pale pink outside the window: S < 0.2, V > 0.8
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameViewPlanItem::LabelColorFor(c.swatch) == GameViewPlanItem::kDarkLabel, c.dark)
        << c.swatch.r << "," << c.swatch.g << "," << c.swatch.b;
}

TEST_F(Palette, FillsEaseInWhenTheyGrowAndShowAtOnceWhenTheyShrink) {
  GivePlans(2, 4);
  GameViewPlanItem* item = view->items()[0];
  // Two of four areas make 0.5. progress() follows the plan at once, before any frame, while
  // displayedProgress() catches up over the frames that follow.
  plans[0]->fillCount(2);
  EXPECT_FLOAT_EQ(item->progress(), 0.5f);
  player.Step();
  EXPECT_GT(item->displayedProgress(), 0.0f);
  EXPECT_LT(item->displayedProgress(), 0.5f) << "a higher value eases in";
  player.StepFrames(60);
  EXPECT_FLOAT_EQ(item->displayedProgress(), 0.5f);
  plans[0]->fillCount(1);
  player.Step();
  EXPECT_FLOAT_EQ(item->displayedProgress(), 0.25f) << "a lower value shows at once";

  view->Reset();
  EXPECT_EQ(plans[0]->ValueChangedListenerCount(), 0u) << "a reset strip no longer follows the old plans";
  EXPECT_TRUE(view->items().empty());
}

TEST_F(Palette, APlanNumberWithoutAPooledSwatchStopsTheStrip) {
  auto info = std::make_shared<data::PlanInfo>();
  // The strip holds one plan here, so it is the plan's number that is out of range, not the number
  // of plans.
  info->index = 150;
  info->indices = std::make_shared<std::vector<int32_t>>(1, 0);
  data::Plan plan(info);
  try {
    view->plans({&plan});
    ADD_FAILURE() << "plan 150 was accepted";
  } catch (const std::exception& e) {
    // The catch takes any standard exception, so the exact text is what tells the range error from
    // another failure.
    EXPECT_STREQ(e.what(), "Cached plan items out of range !!");
  }
}

}  // namespace
