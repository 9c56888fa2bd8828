// A toast and a popup over a page, drawn headless: where they sit on the
// screen, what the toast shows when two arrive in one frame, and the
// pictures themselves (written under the build folder for a look).

#include <gtest/gtest.h>

#include <filesystem>

#include "UiTestSupport.h"
#include "core/Messages.h"
#include "platform/engine/Device.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/window/FrontEnd.h"
#include "ui/CanvasFitter.h"
#include "ui/PopupService.h"
#include "ui/ResolutionService.h"
#include "ui/ToastView.h"

namespace {

// Each colour both paints an image and is the value expected when a pixel is read back, so the
// three must stay distinct to tell which layer is on top.
const engine::Color kPage{0.95f, 0.55f, 0.1f, 1};   // pumpkin
const engine::Color kPanel{0.3f, 0.15f, 0.45f, 1};  // plum
const engine::Color kToast{0.1f, 0.1f, 0.1f, 1};

class ToastAndPopupScreenTest : public uitest::UiTest {
 protected:
  // Runs before the services are installed, so the start-up measures this safe area. 40 × 540 /
  // 750.375 is about 28.8 pixels, which the first test expects to read back as 40 design units.
  void BeforeBoot() override {
    // A bottom bar of 40 design units: 40 / (750.375 / 540) pixels.
    engine::Device::Get().safeArea = {0, 40 * 540 / 750.375f, 540, 960};
  }
  void SetUp() override {
    // Has to come first: it creates the player and runs the boot, and the canvas built below needs
    // the services and that player's scene.
    uitest::UiTest::SetUp();
    auto canvas = std::make_unique<engine::SceneObject>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<ui::CanvasFitter>();
    canvas->AddComponent<ui::NodeComponent>();
    page = &AddImage(*canvas, "Page", kPage, {0, 0}, {1, 1}, {0, 0});

    auto& popupObject = canvas->CreateChild("SettingPopup");
    auto& popupRect = engine::RectTransformOf(popupObject);
    popupRect.SetAnchors({0, 0}, {1, 1});
    // The anchors span the whole parent and the size is added to that span, so zero means full
    // screen. Where both anchors coincide, as for Panel below, the value is the size itself.
    popupRect.sizeDelta = {0, 0};
    popupObject.AddComponent<ui::NodeComponent>();
    popup = &popupObject.AddComponent<ui::PopupBase>();
    popup->type = ui::PopupType::Setting;
    panel = &AddImage(popupObject, "Panel", kPanel, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 400});

    auto& toastObject = canvas->CreateChild("Toast");
    auto& view = toastObject.AddComponent<ui::ToastView>();
    auto& content = toastObject.CreateChild("Content");
    auto& rect = engine::RectTransformOf(content);
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.pivot = {0.5f, 1};  // hidden below the bottom edge at anchored height 0
    rect.sizeDelta = {300, 60};
    content.AddComponent<engine::Image>().color = kToast;
    view.group = &content.AddComponent<engine::CanvasGroup>();
    view.layout = &content.AddComponent<engine::HorizontalLayoutGroup>();
    view.layout->padding = {30, 30, 10, 10};
    view.layout->controlChildWidth = true;
    auto& label = content.CreateChild("Text");
    view.uiText = &label.AddComponent<engine::Text>();
    view.uiText->SetFontSize(28);
    view.contentRect = &rect;
    toast = &view;
    // The canvas enters the scene only once the popup's type and the view's pointers are set. The
    // step then lets the components start; the popup is expected to stay hidden until it is
    // pushed.
    player->scene().Add(std::move(canvas));
    player->Step();
  }
  engine::Image& AddImage(engine::SceneObject& parent, const std::string& name, engine::Color color,
                          engine::Vector2 anchorMin, engine::Vector2 anchorMax, engine::Vector2 size) {
    auto& o = parent.CreateChild(name);
    auto& image = o.AddComponent<engine::Image>();
    image.color = color;
    auto& rt = engine::RectTransformOf(o);
    rt.SetAnchors(anchorMin, anchorMax);
    rt.sizeDelta = size;
    return image;
  }
  void Toast(int type, float duration) {
    core::ShowToast m(type);
    m.duration = duration;
    // Sent over the bus and not straight to the view, so the path from message to toast is tested
    // too.
    bus().SendMessage(m);
  }
  // Draws now and keeps the pixels; saves them when `file` is given.
  void Draw(const std::string& file) {
    auto screen = engine::InterfaceRenderer::Current().DrawScreenNow();
    pixels = engine::Graphics::ReadPixels(*screen);
    auto dir = std::filesystem::path(BRINDLEMERE_BINARY_DIR) / "ui-screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(engine::SaveScreenshot(dir / file));
  }
  engine::Color32 At(float x, float y) const {
    // Rows are 540 pixels wide and row 0 is the bottom one, matching the rectangles' corners:
    // At(270, 480) reads index 480 × 540 + 270 = 259470. Fractions are cut off, and an x of 540 or
    // more would land in a later row.
    return pixels.at(static_cast<size_t>(static_cast<int>(y)) * 540 + static_cast<size_t>(static_cast<int>(x)));
  }
  // The screen pixel of a rectangle's centre.
  static engine::Vector2 CenterPixel(const engine::RectTransform& rt) {
    auto c = rt.GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }

  engine::Image* page = nullptr;
  engine::Image* panel = nullptr;
  ui::PopupBase* popup = nullptr;
  ui::ToastView* toast = nullptr;
  std::vector<engine::Color32> pixels;
};

TEST_F(ToastAndPopupScreenTest, TheToastRestsOffsetAboveTheSafeAreaAndOnlyTheSecondOfOneFrameIsSeen) {
  auto* resolution = core::Framework::GetService<ui::ResolutionService>();
  ASSERT_NEAR(resolution->GetSafeArea().yMin(), 40, 0.01);
  Toast(9, 0.2f);   // "Image save failed", short
  Toast(12, 1.0f);  // "Game start failed."
  player->StepFrames(36);  // 0.6 s: in place
  auto& content = toast->contentRect->sceneObject();
  EXPECT_TRUE(content.activeSelf());
  EXPECT_EQ(toast->uiText->text(), "Game start failed.");
  // 40 units of safe area plus 60 put the top edge at 100; with a height of 60 the bottom edge
  // rests at 40, just clear of the bar.
  EXPECT_NEAR(toast->contentRect->anchoredPosition().y, 100, 0.01);
  EXPECT_NEAR(toast->group->alpha, 1, 1e-4);

  Draw("toast.png");
  // The toast's top edge is 100 design units above the screen's bottom edge.
  auto corners = toast->contentRect->GetWorldCorners();
  float scale = resolution->GetCanvasScaleFactor();
  EXPECT_NEAR(corners[1].y, 100 * scale, 0.5);
  auto c = CenterPixel(*toast->contentRect);
  // The toast is about 43 pixels high (60 × 0.72), so 10 below its centre is still inside. The
  // exact match also needs the group to be fully opaque.
  EXPECT_EQ(At(c.x, c.y - 10), engine::Color32(kToast));
  EXPECT_EQ(At(c.x, corners[1].y + 4), engine::Color32(kPage));
  EXPECT_EQ(At(c.x, corners[0].y - 4), engine::Color32(kPage));

  // The first toast's short hold does not end the second early.
  player->StepFrames(30);  // 1.1 s
  // A hold of 0.2 s plus 0.8 s of moving in and out would have ended at 1.0 s, so a toast still
  // visible at 1.1 s is running on the second one's hold.
  EXPECT_TRUE(content.activeSelf());
  player->StepFrames(48);  // 1.9 s: the whole 1.8 s has run
  EXPECT_FALSE(content.activeSelf());
  EXPECT_NEAR(toast->contentRect->anchoredPosition().y, 0, 0.01);
}

TEST_F(ToastAndPopupScreenTest, AnEmptyToastStillRunsItsWholeAnimation) {
  toast->Show("", 1, 60);
  player->StepFrames(36);
  EXPECT_TRUE(toast->contentRect->sceneObject().activeSelf());
  EXPECT_NEAR(toast->contentRect->anchoredPosition().y, 100, 0.01);
  // 36 + 78 = 114 frames, or 1.9 s at 60 frames a second: past the 1 s hold and the 0.8 s of
  // motion, as in the test above.
  player->StepFrames(78);
  EXPECT_FALSE(toast->contentRect->sceneObject().activeSelf());
}

TEST_F(ToastAndPopupScreenTest, APushedPopupCoversThePageInTheMiddleOfTheScreen) {
  Draw("page.png");
  auto center = CenterPixel(panel->rectTransform());
  EXPECT_EQ(At(center.x, center.y), engine::Color32(kPage));

  core::Framework::GetService<ui::PopupService>()->Push(ui::PopupType::Setting);
  player->Step();
  Draw("popup.png");
  EXPECT_NEAR(center.x, 270, 1);
  EXPECT_NEAR(center.y, 480, 1);
  EXPECT_EQ(At(270, 480), engine::Color32(kPanel));
  // 500 × 400 design units around the centre; the page shows outside.
  float scale = core::Framework::GetService<ui::ResolutionService>()->GetCanvasScaleFactor();
  // Half the width is 250 units and half the height 200, so samples 10 units either side of an
  // edge, at 240 and 260 and at 190 and 210, pin the size down. Ten units are about 7 pixels here.
  EXPECT_EQ(At(270 + 240 * scale, 480), engine::Color32(kPanel));
  EXPECT_EQ(At(270 + 260 * scale, 480), engine::Color32(kPage));
  EXPECT_EQ(At(270, 480 + 190 * scale), engine::Color32(kPanel));
  EXPECT_EQ(At(270, 480 + 210 * scale), engine::Color32(kPage));

  core::Framework::GetService<ui::PopupService>()->Pop();
  player->Step();
  Draw("popup-closed.png");
  EXPECT_EQ(At(270, 480), engine::Color32(kPage));
}

}  // namespace
