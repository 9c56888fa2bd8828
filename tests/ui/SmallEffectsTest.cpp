// The small effects and buttons: press feedback timing, the shine loops and
// their reset, click bursts that remove themselves, the clear reveal drawn by
// the rasteriser, the stay-prompt text, the replay event and the bag counter.

#include <gtest/gtest.h>

#include <cmath>

#include "core/DataService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "data/records/InventoryModel.h"
#include "platform/engine/Device.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/AnimationItemsPanel.h"
#include "ui/BagItemView.h"
#include "ui/BasicBackgroundActivateButton.h"
#include "ui/BasicZoomButton.h"
#include "ui/ClearController.h"
#include "ui/ClickParticleControllor.h"
#include "ui/FeedbackButton.h"
#include "ui/EnginePointerEventParser.h"
#include "ui/LoopShine.h"
#include "ui/ToggleReplayButton.h"
#include "ui/UrgeNotiControllor.h"
#include "ui/ZoomAndShine.h"

namespace {

// Steps the scene by fixed frame times and samples the small effects just before and just after
// the moments they should change. Most tests build an object, attach the component under test,
// send it an event or start it, and let Run advance the clock in steps of kDt. The clear reveal
// has its own fixture and chooses its own frame lengths, because its curve is checked frame by
// frame. The later tests follow events and messages instead: the replay toggle, the mail link and
// the bag counter.
constexpr double kDt = 0.01;

class SmallEffectsTest : public uitest::UiTest {
 protected:
  // The object is live in the scene at once and has a RectTransform, which ScaleOf relies on
  // without a check.
  engine::SceneObject& Object(const std::string& name) {
    auto& o = player->scene().Create(name);
    o.AddComponent<engine::RectTransform>();
    return o;
  }
  // Adding 0.01 repeatedly leaves a small rounding error. The margin of 1e-9 keeps it from causing
  // one extra step, so Run(0.05) makes exactly five.
  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kDt) player->Step(kDt);
  }
  static float ScaleOf(engine::SceneObject& o) { return o.GetComponent<engine::RectTransform>()->localScale.x; }
};

TEST_F(SmallEffectsTest, AZoomButtonShrinksWhilePressedAndAQuickTapEndsAtItsScale) {
  auto& o = Object("button");
  // Set before the button is added, because the button reads its rest scale when it is enabled.
  // With a rest scale other than 1, the test also shows that the shrink is relative to it.
  o.GetComponent<engine::RectTransform>()->localScale = {2, 2, 2};
  auto& node = o.AddComponent<ui::NodeComponent>();
  auto& zoom = o.AddComponent<ui::BasicZoomButton>();
  player->Step(kDt);
  EXPECT_FLOAT_EQ(zoom.defaultScale(), 2);  // read when enabled
  ui::PointerDownEvent down;
  ui::PointerUpEvent up;
  node.node().BubbleEvent(down);
  // The button reacts to the press without capturing it, so handlers further up can still receive
  // it.
  EXPECT_FALSE(down.captured());
  Run(0.05);
  EXPECT_LT(ScaleOf(o), 2);
  EXPECT_GT(ScaleOf(o), 1.9f);
  Run(0.06);
  // The pressed scale is 95 percent of the rest scale: 0.95 * 2 = 1.9, reached by 0.11 s and not
  // yet at 0.05 s.
  EXPECT_FLOAT_EQ(ScaleOf(o), 0.95f * 2);

  // Pressed and released within one frame.
  node.node().BubbleEvent(down);
  player->Step(kDt);
  node.node().BubbleEvent(up);
  EXPECT_FALSE(up.captured());
  Run(0.09);
  EXPECT_LT(ScaleOf(o), 2);
  Run(0.03);
  EXPECT_FLOAT_EQ(ScaleOf(o), 2);
  // Waits longer than a whole press takes. A shrink left over from the quick tap would pull the
  // scale back to 1.9 in this time.
  Run(0.2);
  EXPECT_FLOAT_EQ(ScaleOf(o), 2);

  auto t = zoom.pointerDownTween();
  Run(0.2);
  EXPECT_FLOAT_EQ(ScaleOf(o), 2);  // the tweens on offer start only when played
  // The tween was never played, so it does not come to an end by itself, and the test has to drop
  // it.
  t->Kill();
}

TEST_F(SmallEffectsTest, ABackgroundButtonFadesOutInTwoTenthsAndBackInThreeTenths) {
  auto& o = Object("button");
  auto& bg = o.CreateChild("bg").AddComponent<engine::Image>();
  auto& button = o.AddComponent<ui::BasicBackgroundActivateButton>();
  button.background = &bg;
  player->Step(kDt);
  ui::PointerDownEvent down;
  ui::PointerUpEvent up;
  // The handler is called directly, not through a bubbled event. The temporary Node lives until
  // the end of this statement, so the button must not hold on to it.
  button.OnPointerDownEvent(down, *std::make_shared<ui::Node>());
  Run(0.15);
  EXPECT_GT(bg.color.a, 0);
  // Total 0.21 s, one frame past the fade of 0.2 s. The sample at 0.15 s shows that the background
  // does not vanish at once; the fade in below is sampled the same way at 0.25 s and 0.31 s.
  Run(0.06);
  EXPECT_FLOAT_EQ(bg.color.a, 0);
  button.OnPointerUpEvent(up, *std::make_shared<ui::Node>());
  Run(0.25);
  EXPECT_LT(bg.color.a, 1);
  Run(0.06);
  EXPECT_FLOAT_EQ(bg.color.a, 1);
}

TEST_F(SmallEffectsTest, LoopShineSweepsEveryPointSevenSecondsAfterHalfASecond) {
  auto& o = Object("cta");
  auto& bar = o.CreateChild("bar").AddComponent<engine::Image>();
  // The object is inactive while the component is added and filled in. The effect starts when it
  // is enabled, and by then it needs its bar and both end positions.
  o.SetActive(false);
  auto& shine = o.AddComponent<ui::LoopShine>();
  shine.ShineBar = &bar;
  shine.shineStart_x = -100;
  shine.shineEnd_x = 100;
  o.SetActive(true);
  auto x = [&] { return bar.rectTransform().anchoredPosition().x; };
  EXPECT_FLOAT_EQ(x(), -100);
  Run(0.49);
  EXPECT_FLOAT_EQ(x(), -100);
  Run(0.51);  // 1.0 s: the sweep is over, the pause under way
  EXPECT_FLOAT_EQ(x(), 100);
  // The first sweep starts at 0.5 s and the next 0.7 s later, at 1.2 s. This sample is 0.05 s into
  // the second sweep, so the bar is still left of the middle.
  Run(0.25);  // 1.25 s: back at the start, the second sweep begun
  EXPECT_LT(x(), 0);
  Run(0.45);  // 1.7 s: the second sweep over
  EXPECT_FLOAT_EQ(x(), 100);
}

TEST_F(SmallEffectsTest, DisablingAShineMidSweepPutsTheBarBackAndTheButtonAtScaleOne) {
  auto& o = Object("cta");
  auto& bar = o.CreateChild("bar").AddComponent<engine::Image>();
  o.SetActive(false);
  auto& zoom = o.AddComponent<ui::ZoomAndShine>();
  zoom.ShineBar = &bar;
  zoom.shineStart_x = -50;
  zoom.shineEnd_x = 70;
  auto& loop = o.AddComponent<ui::LoopShine>();
  loop.ShineBar = &bar;
  loop.shineStart_x = -50;
  loop.shineEnd_x = 70;
  // Both effects are given the same bar. The loop is switched off before the object becomes
  // active, so the movement checked below comes from ZoomAndShine alone.
  loop.SetEnabled(false);
  o.SetActive(true);
  Run(0.75);  // half way up the first pulse: linear, so 1.05
  // The pulse rises in a straight line to 1.1, so half way up is 1 + 0.1 / 2 = 1.05.
  EXPECT_NEAR(ScaleOf(o), 1.05f, 0.011f);
  Run(2.0);  // 2.75 s: the four pulses done, the sweep half way
  EXPECT_FLOAT_EQ(ScaleOf(o), 1);
  EXPECT_GT(bar.rectTransform().anchoredPosition().x, -50);
  Run(0.5);  // 3.25 s: the second loop's first pulse
  EXPECT_GT(ScaleOf(o), 1.04f);
  // Hidden in the middle of a pulse, with the scale above 1.04. The bar and the scale have to be
  // put back at once, without another frame.
  o.SetActive(false);
  EXPECT_FLOAT_EQ(bar.rectTransform().anchoredPosition().x, -50);
  EXPECT_FLOAT_EQ(ScaleOf(o), 1);
  // Time passes after the reset to show that the sequence is gone and not just rewound; a running
  // one would change the scale again.
  Run(0.5);
  EXPECT_FLOAT_EQ(ScaleOf(o), 1);
  EXPECT_FALSE(zoom.sequence());
}

TEST_F(SmallEffectsTest, ClickBurstsRemoveTheirObjectOnceTheParticlesStop) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-colour" : "single colour");
    auto& o = Object("burst");
    auto& system = o.AddComponent<engine::ParticleSystem>();
    // Keeps the system from starting by itself, so that isPlaying below proves the burst started
    // it.
    system.playOnAwake = false;
    auto& burst = o.AddComponent<ui::ClickParticleControllor>();
    burst.defaultScale = 2;
    burst.me = &system;
    // The reference turns false when the object is destroyed. It is the one thing here that may be
    // read after the last Run, since o, burst and system are gone by then.
    engine::ObjectRef<engine::SceneObject> ref(&o);
    engine::Color colour{0.2f, 0.6f, 0.4f, 1};
    if (multi) burst.PlayMultiColorParticle(1.5f, {12, -30}, colour);
    else burst.PlaySingleColorParticle(1.5f, {12, -30}, colour);
    // The given scale multiplies the default one: 1.5 * 2 = 3.
    EXPECT_FLOAT_EQ(ScaleOf(o), 3);
    EXPECT_EQ(o.GetComponent<engine::RectTransform>()->anchoredPosition().x, 12);
    // The object is removed by the particle system's stop callback. With another stop action the
    // callback would not come and the object would stay in the scene.
    EXPECT_EQ(system.stopAction, engine::StopAction::Callback);
    EXPECT_TRUE(system.isPlaying());
    EXPECT_EQ(system.startColor.mode,
              multi ? engine::StartColor::Mode::RandomColor : engine::StartColor::Mode::Color);
    Run(0.9);
    EXPECT_TRUE(ref);
    Run(0.2);
    EXPECT_FALSE(ref);
  }
}

TEST(ClickParticleGradientTest, TheMultiColourGradientStepsThroughNudgedHuesThatWrap) {
  // Pure red: hue 0, so the key below wraps round to 0.95.
  auto g = ui::ClickParticleControllor::MultiColorGradient({1, 0, 0, 0.5f});
  // Fixed mode gives hard steps: a colour holds up to the time of its key instead of blending into
  // the next.
  EXPECT_EQ(g.mode, engine::GradientMode::Fixed);
  ASSERT_EQ(g.colorKeys().size(), 3u);
  auto near = [](engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-4 && std::abs(a.g - b.g) < 1e-4 && std::abs(a.b - b.b) < 1e-4;
  };
  EXPECT_FLOAT_EQ(g.colorKeys()[0].time, 0.2f);
  // The hues lie 0.05 to either side of the given one. Hue 0.05 is 0.05 * 6 = 0.3 of the way from
  // red to yellow, hence green 0.3; on the other side, 0 - 0.05 wraps to 0.95 and gives blue 0.3.
  EXPECT_TRUE(near(g.colorKeys()[0].color, {1, 0.3f, 0, 1}));  // hue 0.05
  EXPECT_TRUE(near(g.colorKeys()[1].color, {1, 0, 0, 1}));
  EXPECT_TRUE(near(g.colorKeys()[2].color, {1, 0, 0.3f, 1}));  // hue 0.95
  EXPECT_FLOAT_EQ(g.colorKeys()[2].time, 1.0f);
  // The alpha of 0.5 passed in is not carried over. The near helper compares red, green and blue
  // only, so alpha needs this check of its own.
  for (auto& k : g.colorKeys()) EXPECT_FLOAT_EQ(k.color.a, 1);
  ASSERT_EQ(g.alphaKeys().size(), 2u);
  EXPECT_FLOAT_EQ(g.alphaKeys()[0].alpha, 1);
  EXPECT_FLOAT_EQ(g.alphaKeys()[1].time, 1);
}

class ClearTransitionTest : public SmallEffectsTest {
 protected:
  // A texture of one colour gives the same sample at whatever coordinates it is read, so a test
  // can tell which picture a pixel came from.
  std::shared_ptr<engine::Texture2D> Plain(engine::Color c) {
    auto t = engine::Texture2D::Create(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) t->SetPixel(x, y, c);
    t->Apply();
    return t;
  }
};

TEST_F(ClearTransitionTest, TheRangeFollowsTheInOutCubicOfFrameTimeAndEndsAtOne) {
  auto& o = Object("clear");
  auto& raw = o.AddComponent<engine::RawImage>();
  auto& clear = o.AddComponent<ui::ClearController>();
  // Sets the frame time to 0.05, which StartAnimation counts as its first step. The first value in
  // seen therefore belongs to 0.05 s, not to zero.
  player->Step(0.05);
  clear.StartAnimation(1.0f, Plain(engine::Color::red()), Plain(engine::Color::white()));
  ASSERT_TRUE(clear.material());
  EXPECT_EQ(raw.material, clear.material());
  EXPECT_EQ(clear.material()->shader().name(), "UI/ClearTransition");
  // The first step already counts the frame it started in.
  std::vector<float> seen{clear.material()->GetFloat("_ClearRange")};
  // Goes on past the duration of 1 s: 26 samples reach 1.3 s, so the end value is also shown to
  // hold.
  for (int i = 0; i < 25; ++i) {
    player->Step(0.05);
    seen.push_back(clear.material()->GetFloat("_ClearRange"));
  }
  for (int i = 0; i < 19; ++i) {
    float x = 0.05f * static_cast<float>(i + 1);
    // The two halves meet at x = 0.5, where both give 0.5. A quarter of the way in, the value is 4
    // * 0.25 * 0.25 * 0.25 = 0.0625.
    float expected = x < 0.5f ? 4 * x * x * x : 1 + 4 * (x - 1) * (x - 1) * (x - 1);
    EXPECT_NEAR(seen[i], expected, 1e-4) << "step " << i;
  }
  EXPECT_FLOAT_EQ(seen[19], 1);
  EXPECT_FLOAT_EQ(seen.back(), 1);
}

TEST_F(ClearTransitionTest, ADurationUnderOneFrameOrNoneRevealsAllInTheFirstFrame) {
  // Shorter than the 0.05 s frame, zero and negative. Elapsed time divided by the last two gives
  // no usable fraction, yet the range still has to end at exactly 1.
  for (float d : {0.01f, 0.0f, -1.0f}) {
    auto& o = Object("clear");
    o.AddComponent<engine::RawImage>();
    auto& clear = o.AddComponent<ui::ClearController>();
    player->Step(0.05);
    clear.StartAnimation(d, Plain(engine::Color::red()), Plain(engine::Color::white()));
    player->Step(0.05);
    EXPECT_FLOAT_EQ(clear.material()->GetFloat("_ClearRange"), 1) << d;
  }
}

TEST_F(ClearTransitionTest, TheRasteriserShowsTheFilledPictureBelowTheRangeAndTheOutlineAbove) {
  auto& o = Object("clear");
  o.AddComponent<engine::RawImage>();
  auto& clear = o.AddComponent<ui::ClearController>();
  // Frames of 0.25 s are exact in binary, so two of them make exactly 0.5 and the range can be
  // compared without a tolerance.
  player->Step(0.25);
  engine::Color outline{1, 0, 0, 1}, filled{0, 0, 1, 1};
  clear.StartAnimation(1.0f, Plain(outline), Plain(filled));
  player->Step(0.25);  // 0.5 s of 1: the curve is at exactly one half
  ASSERT_FLOAT_EQ(clear.material()->GetFloat("_ClearRange"), 0.5f);
  auto target = engine::RenderTexture::Create(8, 8);
  // The target starts fully transparent, so a pixel that the blit missed would fail the alpha
  // check below.
  engine::Graphics::Clear(*target, engine::Color::clear());
  // No source is passed: both pictures come from the material.
  engine::Graphics::Blit(nullptr, *target, clear.material().get());
  auto pixels = engine::Graphics::ReadPixels(*target);
  // Rows whose centre (y + 0.5) / 8 lies at or below one half are revealed.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      engine::Color32 p = pixels[static_cast<size_t>(y * 8 + x)];
      // Row 3 has its centre at 3.5 / 8 = 0.4375 and shows the filled picture; row 4, at 4.5 / 8 =
      // 0.5625, still shows the outline.
      bool revealed = y < 4;
      EXPECT_EQ(p.r, revealed ? 0 : 255) << x << "," << y;
      EXPECT_EQ(p.b, revealed ? 255 : 0) << x << "," << y;
      EXPECT_EQ(p.a, 255);
    }
}

TEST_F(SmallEffectsTest, TheStayPromptReplacesEveryMarkFromTheAuthoredTemplate) {
  auto& o = Object("urge");
  auto& text = o.CreateChild("tips").AddComponent<engine::Text>();
  text.SetText("You are %d done, %d!");
  auto& urge = o.AddComponent<ui::UrgeNotiControllor>();
  urge.Text_Tips = &text;
  // The first call has to remember the authored text by itself. It puts the number and a percent
  // sign in place of both marks.
  urge.SetPercent("80");  // before any InitText
  EXPECT_EQ(text.text(), "You are 80% done, 80%!");
  // Works from the remembered template. The shown text has no %d left, so replacing in it would
  // leave the 80 standing.
  urge.SetPercent("95");
  EXPECT_EQ(text.text(), "You are 95% done, 95%!");
  EXPECT_TRUE(urge.Visable());
  urge.SetVisable(false);
  EXPECT_FALSE(urge.Visable());
  EXPECT_FALSE(o.activeSelf());
}

// Records the replay events that reach it.
class ReplayListener : public engine::Component {
 public:
  // The handler is declared under the event's name for this type, which is how a node finds it
  // when the event bubbles up.
  ReplayListener() {
    ui::NodeHandlers::Declare<ReplayListener>(
        [](auto& t) { t.Add("ToggleReplayEvent", &ReplayListener::OnToggleReplayEvent); });
  }
  void OnToggleReplayEvent(ui::NodeEvent& e, ui::Node& d) {
    events.push_back(&e);
    // Captures the event as a real receiver would. Since the same event object is sent again, a
    // captor left from the first click must not keep the second from arriving.
    e.captor = &d;
  }
  std::vector<ui::NodeEvent*> events;
};

TEST_F(SmallEffectsTest, TheReplayToggleBubblesOneReusedEventWithoutCapturingTheClick) {
  auto& screen = Object("finish");
  screen.AddComponent<ui::NodeComponent>();
  auto& listener = screen.AddComponent<ReplayListener>();
  auto& button = screen.CreateChild("replay");
  auto& node = button.AddComponent<ui::NodeComponent>();
  button.AddComponent<ui::ToggleReplayButton>();
  player->Step(kDt);
  ui::ClickEvent click;
  node.node().BubbleEvent(click);
  node.node().BubbleEvent(click);
  ASSERT_EQ(listener.events.size(), 2u);
  // The list holds addresses, so equal entries mean one event object was sent twice.
  EXPECT_EQ(listener.events[0], listener.events[1]);
  EXPECT_EQ(listener.events[0]->name(), "ToggleReplayEvent");
  // The sender is the button's node, where the event began, not the screen that received it.
  EXPECT_EQ(listener.events[0]->sender, &node.node());
  EXPECT_FALSE(click.captured());
}

TEST_F(SmallEffectsTest, TheFeedbackButtonOpensAMailToTheConfiguredSupportAddress) {
  auto& o = Object("feedback");
  auto& node = o.AddComponent<ui::NodeComponent>();
  o.AddComponent<ui::FeedbackButton>();
  player->Step(kDt);
  auto& opened = engine::Device::Get().openedUrls;
  // The list of opened addresses belongs to the shared Device and may hold entries from before, so
  // the test compares with the size it finds.
  const size_t before = opened.size();
  ui::ClickEvent click;
  node.node().BubbleEvent(click);
  ASSERT_EQ(opened.size(), before + 1);
  // The shipped deploy configuration's address.
  EXPECT_EQ(opened.back(), "mailto:support%40brindlemere.app?subject=Brindlemere%20Feedback&body=");
  // Reserved characters are escaped too: @ becomes %40 and + becomes %2B. The letter é is two
  // bytes in UTF-8, C3 and A9, and each byte is escaped separately.
  EXPECT_EQ(ui::FeedbackButton::MailAddress("help+me@x.org", "a b+c", "é"),
            "mailto:help%2Bme%40x.org?subject=a%20b%2Bc&body=%C3%A9")
      << "spaces become %20 and a plus stays a plus";
}

TEST_F(SmallEffectsTest, TheBagCounterFollowsTheInventoryWhileShownAndLetsGoWhenDestroyed) {
  auto* data = core::Framework::GetService<core::DataService>();
  ASSERT_TRUE(data);
  auto& inventory =
      data->SetModel(std::make_unique<data::InventoryModel>(bus(), core::Framework::globalConfig()));
  auto& o = Object("bag");
  auto& text = o.CreateChild("count").AddComponent<engine::Text>();
  auto& bag = o.AddComponent<ui::BagItemView>();
  bag.itemType = data::ItemType::Buckets;
  bag.countText = &text;
  player->StepFrames(2);  // created, then bound once the start-up is seen complete
  EXPECT_EQ(text.text(), "0");
  core::AddItem add;
  add.itemType = data::ItemType::Buckets;
  add.count = 12;
  // The message reaches the inventory, whose change notice updates the text, all within this call;
  // no frame has to pass before the check.
  bus().SendMessage(add);
  EXPECT_EQ(text.text(), "12");
  inventory.UseItem(data::ItemType::Buckets, 5);
  EXPECT_EQ(text.text(), "7");
  // The count is still 12, but for another item type. The view must leave its text alone.
  add.itemType = data::ItemType::Hints;
  bus().SendMessage(add);
  EXPECT_EQ(text.text(), "7");

  auto& item = inventory.GetItem(data::ItemType::Buckets);
  // Counted beforehand because others may listen to this item as well; the view has to take away
  // exactly its own listener.
  std::size_t listeners = item.ValueChangedListenerCount();
  o.Destroy();
  // The destruction is carried through in this step, and the view gives up its listener with it.
  player->Step(kDt);
  EXPECT_EQ(item.ValueChangedListenerCount(), listeners - 1);
  inventory.UseItem(data::ItemType::Buckets, 1);  // reaches no destroyed view
}

TEST_F(SmallEffectsTest, TheAnimationPanelShowsOrHidesByTheDeviceOnceTheFrameworkIsReady) {
  auto& o = Object("panel");
  o.AddComponent<ui::AnimationItemsPanel>();
  player->StepFrames(2);
  // Compares with the framework's own flag, so the test holds on weak and strong hardware alike.
  EXPECT_EQ(o.activeSelf(), !core::Framework::runningOnLowEndHardware());
}

}  // namespace
