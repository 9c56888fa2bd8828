#pragma once
// The game page as the app builds it, on a booted headless app: a screen
// canvas holding the page prefab, a scripted pointer source, and recorders
// of the gesture events (on the touch surface) and of the canvas events and
// bus messages the game controller would get.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Messages.h"
#include "game/GamePagePrefab.h"
#include "game/input/MultiTouchEventDispatcher.h"
#include "game/view/GamePage.h"
#include "game/view/GameViewScrollViewController.h"
#include "game/view/RendererSizeMetric.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/input/InputSource.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/CanvasFitter.h"
#include "ui/NodeEvent.h"
#include "ui/ObjectBuilder.h"

namespace gametest {

struct Seen {
  std::string name;
  double time = 0;               // game time of the frame it came in
  engine::Vector2 position;      // the event's own position field, where it has one
  float scale = 0;               // zoom events
  game::MultiTouchEventData data;  // gesture events
};

// Records every gesture event the dispatcher sends to its node.
class GestureRecorder : public engine::Component {
 public:
  GestureRecorder() {
    ui::NodeHandlers::Declare<GestureRecorder>([](auto& t) {
      for (const char* name : {"MultiTouchHold", "MultiTouchLongPress", "MultiTouchBeginDrag", "MultiTouchDrag",
                               "MultiTouchEndDrag", "MultiTouchSwipe", "MultiTouchBeginPinch", "MultiTouchPinch",
                               "MultiTouchEndPinch", "MultiTouchRelease", "MultiTouchClick"})
        t.Add(name, &GestureRecorder::On);
    });
  }
  void On(ui::NodeEvent& e, ui::Node&) {
    Seen s{e.name(), engine::FrameLoop::Current().time().time};
    if (auto* d = game::MultiTouchDataOf(e)) s.data = *d;
    seen.push_back(s);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (auto& s : seen) out.push_back(s.name);
    return out;
  }
  std::vector<Seen> seen;
};

// Stands where the game controller will: on the page's node, hearing the canvas events.
class CanvasRecorder : public engine::Component {
 public:
  CanvasRecorder() {
    ui::NodeHandlers::Declare<CanvasRecorder>([](auto& t) {
      t.Add("GameViewRendererClick", &CanvasRecorder::On)
          .Add("GameViewRendererLongPress", &CanvasRecorder::On)
          .Add("GameViewRendererZoomChanged", &CanvasRecorder::On)
          .Add("GameViewRendererTranslationEnd", &CanvasRecorder::On);
    });
  }
  void On(ui::NodeEvent& e, ui::Node&) {
    Seen s{e.name(), engine::FrameLoop::Current().time().time};
    if (auto* c = dynamic_cast<game::GameViewRendererClick*>(&e)) s.position = c->position;
    if (auto* c = dynamic_cast<game::GameViewRendererLongPress*>(&e)) s.position = c->position;
    if (auto* c = dynamic_cast<game::GameViewRendererTranslationEnd*>(&e)) s.position = c->position;
    if (auto* c = dynamic_cast<game::GameViewRendererZoomChanged*>(&e)) s.scale = c->scale;
    seen.push_back(s);
  }
  std::vector<Seen> Of(const std::string& name) const {
    std::vector<Seen> out;
    for (auto& s : seen)
      if (s.name == name) out.push_back(s);
    return out;
  }
  std::vector<Seen> seen;
};

class GamePageTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    bus().AddListener(busRecorder);
    auto canvas = ui::Object("Canvas")
                      .With<engine::Canvas>()
                      .With<engine::PointerRaycaster>()
                      .With<ui::CanvasFitter>()
                      .With<ui::NodeComponent>()
                      .Build();
    auto& canvasObject = player->scene().Add(std::move(canvas));
    auto& pageObject = player->scene().Instantiate(game::GamePagePrefab(), &canvasObject);
    page = pageObject.GetComponent<game::GamePage>();
    ASSERT_NE(page, nullptr);
    gestures = &page->touches->sceneObject().AddComponent<GestureRecorder>();
    canvasEvents = &pageObject.AddComponent<CanvasRecorder>();
    engine::EventSystem::Current().AddSource(input);
    // As the shell does when it enters a picture (the start-up switched multi-touch off).
    engine::Input::SetMultiTouchEnabled(true);
    player->StepFrames(2);
    // What the game controller does for each picture.
    auto& metric = *page->rendererSizeMetric;
    page->imageRenderer->SetSize(metric.adaptedSize());
    zoom().Init(0.9f, 8, metric.adaptedCenterOffset());
    player->StepFrames(2);
    canvasEvents->seen.clear();
    busRecorder.seen.clear();
  }
  void TearDown() override {
    engine::EventSystem::Current().RemoveSource(input);
    uitest::UiTest::TearDown();
  }
  game::GameViewScrollViewController& zoom() { return *page->scrollViewController; }
  engine::RectTransform& content() { return *page->content; }
  int64_t frame() const { return player->frameCount(); }
  // Screen point of a normalised picture point (0..1, y up).
  engine::Vector2 PicturePoint(engine::Vector2 n) {
    auto c = page->imageRenderer->GetWorldCorners();
    return {c[0].x + (c[2].x - c[0].x) * n.x, c[0].y + (c[2].y - c[0].y) * n.y};
  }
  // The normalised picture point under a screen point.
  engine::Vector2 Normalised(engine::Vector2 screen) {
    auto c = page->imageRenderer->GetWorldCorners();
    return {(screen.x - c[0].x) / (c[2].x - c[0].x), (screen.y - c[0].y) / (c[2].y - c[0].y)};
  }
  engine::Vector2 ViewFocus() {
    auto& view = engine::RectTransformOf(page->scrollView->sceneObject());
    engine::Vector2 centre = view.rect().center() + page->rendererSizeMetric->adaptedCenterOffset();
    auto w = view.TransformPoint({centre.x, centre.y, 0});
    return {w.x, w.y};
  }
  // Steps until the frame count reaches `last` (inclusive).
  void StepTo(int64_t last) {
    while (frame() < last) player->Step();
  }
  int BusCount(core::BusMessageTypes type) const {
    int n = 0;
    for (auto t : busRecorder.seen) n += t == type;
    return n;
  }

  engine::ScriptedInput input;
  game::GamePage* page = nullptr;
  GestureRecorder* gestures = nullptr;
  CanvasRecorder* canvasEvents = nullptr;
  uitest::BusRecorder busRecorder{{core::BusMessageTypes::GameViewScaleChanged,
                                   core::BusMessageTypes::GameViewScaleReset}};
};

}  // namespace gametest
