// Fitters on a tall phone with a notch and a bottom bar: the whole screen,
// the safe area with padding, and the strips outside it.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/engine/Device.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/CanvasFitter.h"
#include "ui/ResolutionService.h"

namespace {

int gFitted = 0;
class FittedCounter : public engine::Component {
 public:
  FittedCounter() {
    ui::NodeHandlers::Declare<FittedCounter>([](auto& t) { t.Add("AreaFittedEvent", &FittedCounter::OnAreaFittedEvent); });
  }
  void OnAreaFittedEvent(ui::NodeEvent&, ui::Node&) { ++gFitted; }
};

class CanvasFitterTest : public uitest::UiTest {
 protected:
  CanvasFitterTest() : uitest::UiTest(1080, 2400) {}
  void BeforeBoot() override { engine::Device::Get().safeArea = {0, 72, 1080, 2280}; }  // 50 and 83.33 units
  engine::RectTransform& Rect(engine::SceneObject& o) { return engine::RectTransformOf(o); }
};

TEST_F(CanvasFitterTest, FittersSizeAndPlaceTheirRectanglesWhenTheCanvasIsFitted) {
  gFitted = 0;
  auto canvas = std::make_unique<engine::SceneObject>("Canvas");
  auto& canvasComponent = canvas->AddComponent<engine::Canvas>();
  auto& full = canvas->CreateChild("Full").AddComponent<ui::FullScreenFitter>();
  auto& safeObject = canvas->CreateChild("Safe");
  safeObject.AddComponent<ui::NodeComponent>();
  auto& safe = safeObject.AddComponent<ui::SafeAreaFitter>();
  safe.paddingTop = 20;
  safeObject.AddComponent<FittedCounter>();
  auto& top = canvas->CreateChild("Top").AddComponent<ui::SafeAreaTopOverflowFitter>();
  auto& bottom = canvas->CreateChild("Bottom").AddComponent<ui::SafeAreaBottomOverflowFitter>();
  auto& canvasObject = player->scene().Add(std::move(canvas));
  // The services are up already, so the canvas fits as soon as its fitter
  // is made: it comes after the listeners, as it does at start-up.
  canvasObject.AddComponent<ui::CanvasFitter>();
  player->Step();

  EXPECT_NEAR(canvasComponent.scaleFactor(), 1.44f, 1e-4);
  auto& fullRect = Rect(full.sceneObject());
  EXPECT_NEAR(fullRect.sizeDelta.x, 750, 0.01);
  EXPECT_NEAR(fullRect.sizeDelta.y, 1666.67, 0.01);
  auto c = fullRect.GetWorldCorners();
  EXPECT_NEAR((c[0].x + c[2].x) / 2, 540, 0.5);
  EXPECT_NEAR((c[0].y + c[2].y) / 2, 1200, 0.5);

  float f = 750.0f / 1080.0f;
  auto& safeRect = Rect(safe.sceneObject());
  EXPECT_NEAR(safeRect.sizeDelta.y, (2280 - 72) * f - 20, 0.01);
  auto s = safeRect.GetWorldCorners();
  // 10 units below the safe area's centre (1176 px), in pixels.
  EXPECT_NEAR((s[0].y + s[2].y) / 2, 1176 - 10 * 1.44, 0.5);
  EXPECT_EQ(gFitted, 1);

  EXPECT_NEAR(Rect(top.sceneObject()).sizeDelta.y, 1666.67 - 2280 * f, 0.01);
  EXPECT_NEAR(Rect(bottom.sceneObject()).sizeDelta.y, 72 * f, 0.01);
  // The overflow refits at once.
  bottom.SetOverflow(30);
  EXPECT_NEAR(Rect(bottom.sceneObject()).sizeDelta.y, 72 * f + 30, 0.01);
}

}  // namespace
