// Pointer events from scripted input: which object gets which callback, in what order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using namespace engine;

// Queues finger input by frame number, steps a headless player and compares the callbacks that
// objects received. The fixture builds a canvas whose panel takes drags and whose button, inside
// the panel, takes taps; recorders on both append to this one log, so a comparison checks the
// receivers and their order together. SetUp empties it because it outlives the fixture. Input has
// to be queued for frames that have not run yet, which is why later rounds in a test carry on from
// the frame where the last Run ended. The raycast and raw touch tests ask the engine directly
// instead of reading the log.
std::vector<std::string> g_log;

// Logs the callbacks it gets, with the pointer's position and delta.
class TapRecorder : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  void OnPointerDown(PointerEventData& d) override { Log("down", d); }
  void OnPointerUp(PointerEventData& d) override { Log("up", d); }
  void OnPointerClick(PointerEventData& d) override { Log("click", d); }
  // Builds entries such as "Button.down#0": the object, the callback and the pointer id, which
  // keeps two fingers apart.
  void Log(const std::string& what, const PointerEventData& d) {
    g_log.push_back(sceneObject().name() + "." + what + "#" + std::to_string(d.pointerId));
  }
};

// Sits on the panel and not on the button, so a drag that starts on the button shows whether the
// event climbs to the parent.
class DragRecorder : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  void OnBeginDrag(PointerEventData& d) override { Log("begin", d); }
  void OnDrag(PointerEventData& d) override { Log("drag", d); }
  void OnEndDrag(PointerEventData& d) override { Log("end", d); }
  // Deltas are cut to whole pixels, giving entries such as "Panel.drag(8,3)".
  void Log(const std::string& what, const PointerEventData& d) {
    g_log.push_back(sceneObject().name() + "." + what + "(" + std::to_string(static_cast<int>(d.delta.x)) + "," +
                    std::to_string(static_cast<int>(d.delta.y)) + ")");
  }
};

struct Pointers : ::testing::Test {
  // A 200 × 200 screen fixes the coordinates used throughout: the panel ends at x = 100, and x =
  // 150 hits nothing.
  HeadlessPlayer player{[] {
    PlayerOptions o;
    o.screenWidth = 200;
    o.screenHeight = 200;
    return o;
  }()};
  ScriptedInput input;
  // Initialised from player, which must therefore be declared before it.
  SceneObject& canvasObject = player.scene().Create("Canvas");
  SceneObject* panel = nullptr;
  SceneObject* button = nullptr;

  void SetUp() override {
    g_log.clear();
    canvasObject.AddComponent<Canvas>();
    // Without an enabled raycaster the canvas takes no pointer input at all.
    canvasObject.AddComponent<PointerRaycaster>();
    EventSystem::Current().AddSource(input);
    // Panel: the left half, takes drags. Button inside it: 40 × 40 at (50, 100).
    panel = &canvasObject.CreateChild("Panel");
    panel->AddComponent<Image>();
    panel->AddComponent<DragRecorder>();
    RectTransform& prt = RectTransformOf(*panel);
    // Anchors from 0 to half the width and over the full height, with no extra size, give x 0…100
    // and y 0…200.
    prt.anchorMin = {0, 0};
    prt.anchorMax = {0.5f, 1};
    prt.sizeDelta = {0, 0};
    button = &panel->CreateChild("Button");
    button->AddComponent<Image>();
    button->AddComponent<TapRecorder>();
    RectTransform& brt = RectTransformOf(*button);
    // Covers x 30…70 and y 80…120, so the taps at (50, 100) and (55, 105) both land on it.
    brt.sizeDelta = {40, 40};
  }
  void Run(int frames) { player.StepFrames(frames); }
};

TEST_F(Pointers, TapGoesToTheHitObjectAndClicks) {
  input.Down(1, 0, {50, 100});
  // Two pixels across and one up from the press: a small slip still counts as a click.
  input.Up(2, 0, {52, 101});
  Run(3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button.down#0", "Button.up#0", "Button.click#0"}));
}

TEST_F(Pointers, DragBelowTheThresholdStaysAClick) {
  input.Drag(1, 0, {50, 100}, {58, 104}, 4);  // 8.9 pixels in all
  Run(7);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button.down#0", "Button.up#0", "Button.click#0"}));
}

TEST_F(Pointers, DragBubblesToTheDragHandlerAndEndsAfterUp) {
  input.Down(1, 0, {50, 100});
  input.Move(2, 0, {56, 100});  // below the threshold: nothing
  // The first delta runs from the press, 62 − 50 = 12, and not from the last move at 56, so the
  // movement held back below the threshold is not lost. The next is (70 − 62, 103 − 100) = (8, 3).
  // Once a drag has begun, the release gives no click, and the press gets its up before the drag
  // ends.
  input.Move(3, 0, {62, 100});  // 12 pixels: begin and drag share the data
  input.Move(4, 0, {70, 103});
  input.Up(5, 0, {70, 103});
  Run(6);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button.down#0", "Panel.begin(12,0)", "Panel.drag(12,0)",
                                              "Panel.drag(8,3)", "Button.up#0", "Panel.end(0,0)"}));
}

TEST_F(Pointers, UpOverAnotherObjectIsNoClickButStillAnUpForThePress) {
  // This leaves the release away from the button as the only reason for the missing click.
  panel->GetComponent<DragRecorder>()->SetEnabled(false);  // no drag handler: moves never become drags
  input.Down(1, 0, {50, 100});
  input.Move(2, 0, {150, 100});
  input.Up(3, 0, {150, 100});
  Run(4);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button.down#0", "Button.up#0"}));
}

TEST_F(Pointers, TwoPointersAreTrackedApartAndMultiTouchOffFollowsOnlyTheFirst) {
  input.Down(1, 0, {50, 100});
  input.Down(1, 1, {55, 105});
  input.Up(2, 1, {55, 105});
  input.Up(2, 0, {50, 100});
  Run(3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button.down#0", "Button.down#1", "Button.up#1", "Button.click#1",
                                              "Button.up#0", "Button.click#0"}));
  // Frames 1 to 3 have run, so the next round starts at frame 4.
  g_log.clear();
  Input::SetMultiTouchEnabled(false);
  // Pointer 1 is queued first and becomes the one followed; being first counts, not having the
  // lowest id.
  input.Down(4, 1, {50, 100});
  input.Down(4, 0, {55, 105});  // ignored until every pointer is up
  input.Up(5, 1, {50, 100});
  input.Up(5, 0, {55, 105});
  input.Down(6, 0, {50, 100});  // all were up: now 0 is the one followed
  input.Up(6, 0, {50, 100});
  Run(4);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Button.down#1", "Button.up#1", "Button.click#1", "Button.down#0",
                                              "Button.up#0", "Button.click#0"}));
}

// No frame is stepped in this test, so each Raycast has to answer from the flags and layout as
// they stand at that moment.
TEST_F(Pointers, RaycastTakesTheTopmostGraphicThatAcceptsInput) {
  EventSystem& es = EventSystem::Current();
  EXPECT_EQ(es.Raycast({50, 100}).gameObject, button);
  EXPECT_EQ(es.Raycast({20, 20}).gameObject, panel);
  EXPECT_FALSE(es.Raycast({150, 100}).isValid());

  // An image that is no raycast target lets the ray through to the panel behind it. The flag is
  // put back afterwards so that the next check depends on the group alone.
  button->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(es.Raycast({50, 100}).gameObject, panel);
  button->GetComponent<Image>()->raycastTarget = true;

  // A group that lets taps through hides its whole subtree from input.
  panel->AddComponent<CanvasGroup>().blocksRaycasts = false;
  EXPECT_FALSE(es.Raycast({50, 100}).isValid());
  panel->GetComponent<CanvasGroup>()->blocksRaycasts = true;

  // A mask hides what lies outside it; scale 0 has no area.
  RectTransformOf(*button).SetAnchoredPosition({60, 0});  // x 90…130, past the panel's edge at 100
  panel->AddComponent<RectMask>();
  // The button now spans 90…130 and the mask ends at 100: 95 is still inside both, while 110 is on
  // the button but clipped away.
  EXPECT_EQ(es.Raycast({95, 100}).gameObject, button);
  EXPECT_FALSE(es.Raycast({110, 100}).isValid());
  RectTransformOf(*button).localScale = {0, 1, 1};
  EXPECT_EQ(es.Raycast({95, 100}).gameObject, panel);

  // A disabled raycaster takes the canvas out of input.
  canvasObject.GetComponent<PointerRaycaster>()->SetEnabled(false);
  EXPECT_FALSE(es.Raycast({20, 20}).isValid());
}

TEST_F(Pointers, ButtonListenersRunOnClick) {
  // The recorder also handles clicks, so it is switched off to leave the click to the Button.
  button->GetComponent<TapRecorder>()->SetEnabled(false);
  Button& b = button->AddComponent<Button>();
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  input.Down(1, 0, {50, 100});
  input.Up(2, 0, {50, 100});
  b.interactable = true;
  Run(3);
  EXPECT_EQ(clicks, 1);
  // A second tap with no listeners left must not change the count.
  b.onClick.RemoveAllListeners();
  input.Down(4, 0, {50, 100});
  input.Up(5, 0, {50, 100});
  Run(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Pointers, RawTouchesShowThePhasesOfEachFrame) {
  input.Down(1, 0, {10, 10});
  input.Move(2, 0, {10, 14});
  input.Up(4, 0, {10, 14});
  // One frame at a time, because the touch list describes only the frame that has just run.
  Run(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Run(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 4}));
  Run(1);
  // Nothing was queued for frame 3, so a finger that is still down reports Stationary with no
  // delta.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());
  Run(1);
  // An ended touch stays listed for the frame in which it lifts and is gone in the next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Run(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
