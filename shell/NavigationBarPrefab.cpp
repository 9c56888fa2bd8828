/*
 * Builds the navigation bar as a background strip and a row of buttons, one per table entry, and
 * returns a factory for it. Each button gets its child objects and has its fields filled in before
 * it joins the layer; the bar then receives its two rects the same way. Horizontal placement is
 * left to NavigationView::Init, which depends on the anchors, pivots and child order chosen here.
 */
#include "shell/NavigationBarPrefab.h"

#include <string>

#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "shell/NavigationView.h"
#include "shell/ShellSprites.h"
#include "ui/EnginePointerEventParser.h"
#include "ui/ObjectBuilder.h"

namespace shell {

namespace {

const engine::Color kHitArea{0, 0, 0, 0};                  // invisible, takes the taps
const engine::Color kPressedBackground{1, 1, 1, 0.08f};    // behind the icon while pressed
const engine::Color kClickEffectColour{1, 1, 1, 0.12f};
constexpr engine::Vector2 kButtonSize{160, 130};     // the tap area of one button
constexpr engine::Vector2 kIconSize{72, 72};         // the press frames' native size
constexpr engine::Vector2 kPressedSize{120, 120};
constexpr engine::Vector2 kLabelSize{160, 30};
constexpr float kLabelY = -42;                        // below the icon's centre
constexpr int kLabelFontSize = 22;
constexpr engine::Vector2 kRedDotSize{18, 18};
constexpr engine::Vector2 kRedDotPosition{34, 42};   // the icon's upper-right corner
constexpr float kButtonLayerHeight = 80;

// One row of the button table; active is the button object's starting state. Table order becomes
// child order, and NavigationView::Init places children 0 to 2 from left to right, so an entry put
// before these three would take one of their places.
struct Entry {
  ViewType type;
  const char* name;
  const char* label;
  bool active;
};
// The first three are the row the bar spaces out.
constexpr Entry kEntries[] = {{ViewType::LibraryView, "LibraryButton", "Library", true},
                              {ViewType::DailyView, "DailyButton", "Daily", true},
                              {ViewType::GalleryView, "GalleryButton", "My Art", true},
                              {ViewType::CollectionView, "CollectionButton", "Collections", false}};

// Anchored to the layer's lower-left corner, so the x that Init assigns counts from the left edge.
// The name ClickEffect matters: NavigationButton::Awake looks that child up by name, moves it to
// sibling index 1 and switches it off.
ui::ObjectBuilder Button(const Entry& entry) {
  NavigationButton* button = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* label = nullptr;
  engine::SceneObject* background = nullptr;
  engine::SceneObject* dot = nullptr;
  auto b = ui::Object(entry.name);
  b.Anchors({0, 0}, {0, 0})
      .Size(kButtonSize)
      .Image(kHitArea, true)
      .With<ui::EnginePointerEventParser>()
      .With<NavigationButton>(&button, [&](NavigationButton& n) {
        n.viewType = entry.type;
        n.frameAnimation = NavigationFrameAtlas();
      })
      .Child(ui::Object("ButtonBG").Centred(kPressedSize).Image(kPressedBackground).Active(false).Out(&background))
      .Child(ui::Object("ClickEffect").Centred(kPressedSize).Image(kClickEffectColour))
      .Child(ui::Object("Icon").Centred(kIconSize).With<engine::Image>(&icon, [](engine::Image& i) {
        i.raycastTarget = false;
      }))
      .Child(ui::Object("Label")
                 .Centred(kLabelSize)
                 .Position({0, kLabelY})
                 .With<engine::Text>(&label, [&](engine::Text& t) {
                   t.SetText(entry.label);
                   t.SetFontSize(kLabelFontSize);
                   t.SetAlignment(engine::TextAlignment::MiddleCenter);
                   t.raycastTarget = false;
                 }))
      .Child(ui::Object("RedDot").Centred(kRedDotSize).Position(kRedDotPosition).Image(kRedDotColour).Active(false).Out(
          &dot))
      .Active(entry.active);
  // Gives the icon its first press frame, such as library00, so it has a picture before the frame
  // routine runs.
  if (auto atlas = NavigationFrameAtlas()) icon->SetSprite(atlas->GetSprite(NavigationButton::FrameName(entry.type, 0)));
  button->buttonImage = icon;
  button->viewName = label;
  button->buttonBG = background;
  button->reddot = dot;
  return b;
}

}  // namespace

engine::Prefab NavigationBarPrefab() {
  return [] {
    NavigationView* view = nullptr;
    engine::RectTransform* background = nullptr;
    engine::RectTransform* layer = nullptr;
    auto buttons = ui::Object("ButtonLayer");
    // The anchors span the parent's bottom edge, so a width of 0 means as wide as the parent; Init
    // reads the resulting width to space the buttons.
    buttons.Anchors({0, 0}, {1, 0}).Size({0, kButtonLayerHeight}).With<ui::NodeComponent>().OutRect(&layer);
    for (const auto& entry : kEntries) buttons.Child(Button(entry));
    auto bar = ui::Object("NavigationBar");
    bar.Stretch()
        .With<ui::NodeComponent>()
        .With<NavigationView>(&view)
        .Child(ui::Object("Background").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 1}).Image(kBarColour, true).OutRect(
            &background))
        .Child(buttons);
    // The background's pivot is on its top edge, so the position Init sets fixes the top and any
    // added height extends downwards.
    view->backgroundRect = background;
    view->buttonLayer = layer;
    return bar.Build();
  };
}

}  // namespace shell
