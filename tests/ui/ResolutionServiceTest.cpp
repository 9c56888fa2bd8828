// The design-unit size of wide and tall screens, the scale factor, the safe
// area, and the refusals before initialisation and for a wrong parameter.

#include <gtest/gtest.h>

#include "core/Exceptions.h"
#include "platform/engine/Device.h"
#include "platform/engine/HeadlessPlayer.h"
#include "ui/ResolutionService.h"

namespace {

// Checks how ResolutionService turns a screen in pixels into design units. Each Screen row gives a
// pixel size with the expected design size and scale factor, and the parameterised test runs once
// per row. Two further tests cover a partly covered screen and a service that has no valid policy.
// The screen is set on the shared Device before Init is called.
struct Screen {
  int w, h;
  float width, height, scale;
};

class ResolutionServiceTest : public ::testing::TestWithParam<Screen> {
 protected:
  engine::HeadlessPlayer player;
};

TEST_P(ResolutionServiceTest, KeepsOneDesignSideAndGrowsTheOther) {
  const Screen s = GetParam();
  engine::Device::Get().SetScreen(s.w, s.h);
  ui::ResolutionService service;
  service.Init(ui::ResolutionService::ResolutionPolicy{});
  auto r = service.GetCurrentResolution();
  EXPECT_NEAR(r[0], s.width, 0.01);
  EXPECT_NEAR(r[1], s.height, 0.01);
  EXPECT_NEAR(service.GetCanvasScaleFactor(), s.scale, 0.0001);
  EXPECT_EQ(service.GetPixelPerUnit(), 100);
  // The whole screen is safe here: the safe area is the whole design-unit screen.
  auto safe = service.GetSafeArea();
  EXPECT_NEAR(safe.width, s.width, 0.01);
  EXPECT_NEAR(safe.height, s.height, 0.01);
}

// The tall phone keeps the width of 750, so its height is 2400 * 750 / 1080 = 1666.67 and the
// scale 1080 / 750 = 1.44. The tablet keeps the height of 1334, so its width is 1536 * 1334 / 2048
// = 1000.5 and the scale 2048 / 1334 = 1.53523.
INSTANTIATE_TEST_SUITE_P(Screens, ResolutionServiceTest,
                         ::testing::Values(Screen{1080, 2400, 750, 1666.67f, 1.44f},      // tall phone
                                           Screen{1536, 2048, 1000.5f, 1334, 1.53523f},  // tablet
                                           Screen{750, 1334, 750, 1334, 1.0f},           // the design itself
                                           Screen{375, 667, 750, 1334.0f, 0.5f}));       // design aspect, w / 750

TEST(ResolutionService, SafeAreaIsScaledIntoDesignUnits) {
  engine::HeadlessPlayer player;
  auto& d = engine::Device::Get();
  d.SetScreen(1080, 2400);
  // Set after SetScreen, which by itself leaves the whole screen safe. The last number is the
  // upper edge, not a height: yMax is expected at 2300 * f, about 1597.2, and yMin at 80 * f,
  // about 55.6.
  d.safeArea = {0, 80, 1080, 2300};
  ui::ResolutionService service;
  service.Init(ui::ResolutionService::ResolutionPolicy{});
  auto safe = service.GetSafeArea();
  float f = 750.0f / 1080.0f;
  EXPECT_NEAR(safe.yMin(), 80 * f, 0.001);
  EXPECT_NEAR(safe.yMax(), 2300 * f, 0.01);
  EXPECT_NEAR(safe.xMax(), 750, 0.001);
}

TEST(ResolutionService, ValuesAreRefusedBeforeInitialisationAndAfterAWrongParameter) {
  engine::HeadlessPlayer player;
  ui::ResolutionService fresh;
  EXPECT_THROW(fresh.GetCurrentResolution(), core::UninitializedException);
  EXPECT_THROW(fresh.GetCanvasScaleFactor(), core::UninitializedException);
  EXPECT_THROW(fresh.GetPixelPerUnit(), core::UninitializedException);
  EXPECT_THROW(fresh.GetSafeArea(), core::UninitializedException);

  ui::ResolutionService wrong;
  // Init does not throw on a parameter of the wrong type. The task simply stays undone, and the
  // getters refuse just as they do on a fresh service.
  wrong.Init(42);
  EXPECT_FALSE(wrong.initTask().IsDone());
  EXPECT_THROW(wrong.GetSafeArea(), core::UninitializedException);
}

}  // namespace
