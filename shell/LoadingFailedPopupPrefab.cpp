/*
 * Builds the popup's object tree and wires its controller. The returned lambda creates the
 * backdrop, panel, picture, text and buttons, collects pointers to the components the controller
 * drives, and hands them over before building the root. Both buttons come from one template and
 * differ in name, label, colour, side and click handler.
 */
#include "shell/LoadingFailedPopupPrefab.h"

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/RectTransform.h"  // before RawImage.h, which uses it
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "shell/LoadingFailedPopup.h"
#include "ui/EnginePointerEventParser.h"
#include "ui/ObjectBuilder.h"

namespace shell {

namespace {

const engine::Color kDim{0, 0, 0, 0.6f};
const engine::Color kThumbnailBack{0.92f, 0.9f, 0.9f, 1};
const engine::Color kTextColour{0.3f, 0.3f, 0.35f, 1};
const engine::Color kButtonText{1, 1, 1, 1};
// Positions are offsets from the panel's middle, which is 320 from its top and bottom edges. The
// picture covers 260 down to -40, the text -55 to -145 and the buttons -188 to -272, so a change
// to one size or offset has to keep these bands apart.
constexpr engine::Vector2 kPanelSize{560, 640};
constexpr engine::Vector2 kThumbnailSize{300, 300};
constexpr float kThumbnailY = 110;
constexpr engine::Vector2 kTextSize{480, 90};
constexpr float kTextY = -100;
constexpr int kTextFontSize = 28;
constexpr engine::Vector2 kButtonSize{220, 84};
constexpr float kButtonY = -230;
// With buttons 220 wide, each spans 15 to 235 on its side: a gap of 30 between them and 45 left to
// the panel's edge.
constexpr float kButtonX = 125;  // each button's centre from the panel's middle
constexpr int kButtonFontSize = 30;

// Handler is the component that answers the click; the parser and the remove trigger are the same
// for both buttons.
template <class Handler>
ui::ObjectBuilder Button(const char* name, const char* label, engine::Color colour, float x) {
  auto b = ui::Object(name);
  b.Centred(kButtonSize)
      .Position({x, kButtonY})
      .Image(colour, true)
      .With<ui::EnginePointerEventParser>()
      .With<ui::PopupRemoveTrigger>()
      .Child(ui::Object("Label").Stretch().With<engine::Text>([label](engine::Text& t) {
        t.SetText(label);
        t.SetFontSize(kButtonFontSize);
        t.SetAlignment(engine::TextAlignment::MiddleCenter);
        t.color = kButtonText;
        // The label takes no raycasts, so a press on the words reaches the button under them.
        t.raycastTarget = false;
      }));
  b.With<Handler>();
  return b;
}

}  // namespace

engine::Prefab LoadingFailedPopupPrefab() {
  return [] {
    // Locals of the lambda, so each popup built from the prefab is wired to its own components.
    LoadingFailedPopup* popup = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::RawImage* thumbnail = nullptr;
    engine::Text* text = nullptr;
    auto root = ui::Object("LoadingFailedPopup");
    root.Stretch()
        .Image(kDim, true)
        .With<engine::CanvasGroup>(&group)
        .With<ui::NodeComponent>()
        .With<LoadingFailedPopup>(&popup, [](LoadingFailedPopup& p) { p.type = ui::PopupType::LoadingFailed; })
        .Child(ui::Object("Panel")
                   .Centred(kPanelSize)
                   .Image(kPanelColour, true)
                   .With<ui::NodeComponent>()
                   .Child(ui::Object("ThumbnailBack").Centred(kThumbnailSize).Position({0, kThumbnailY}).Image(
                       kThumbnailBack))
                   .Child(ui::Object("Thumbnail")
                              .Centred(kThumbnailSize)
                              .Position({0, kThumbnailY})
                              .With<engine::RawImage>(&thumbnail, [](engine::RawImage& r) { r.raycastTarget = false; }))
                   .Child(ui::Object("Text").Centred(kTextSize).Position({0, kTextY}).With<engine::Text>(
                       &text,
                       [](engine::Text& t) {
                         t.SetFontSize(kTextFontSize);
                         t.SetAlignment(engine::TextAlignment::MiddleCenter);
                         t.color = kTextColour;
                         t.raycastTarget = false;
                       }))
                   .Child(Button<LoadingFailedCancelButton>("CancelButton", "Cancel", kCancelColour, -kButtonX))
                   .Child(Button<LoadingFailedRetryButton>("RetryButton", "Retry", kRetryColour, kButtonX)));
    // The pointers are used before Build, so this relies on With having created the components
    // while the chain above ran.
    popup->group = group;
    popup->image = thumbnail;
    popup->text = text;
    return root.Build();
  };
}

}  // namespace shell
