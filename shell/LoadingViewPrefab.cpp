/*
 * Builds the loading view's object tree in code and hands back a factory that makes a new view on
 * each call. The builder fills local pointers as it adds components, and these are copied into the
 * LoadingViewNew before the root is built, so that class can reach the mask, pen, cover and slider
 * without searching for them. Nothing moves here: positions and sizes are only the starting state.
 * The default tip is part of the tree, while the other tips are stored as functions that build one
 * on demand.
 */
#include "shell/LoadingViewPrefab.h"

#include <array>
#include <string>

#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "shell/LoadingViewNew.h"
#include "shell/ShellSprites.h"
#include "ui/ObjectBuilder.h"

namespace shell {

namespace {

const engine::Color kMaskColour{0.98f, 0.95f, 0.93f, 1};  // the backdrop's, so it hides the rainbow it covers
const engine::Color kPenColour{0.35f, 0.3f, 0.45f, 1};
const engine::Color kSliderColour{0.35f, 0.3f, 0.45f, 0.35f};
const engine::Color kTextColour{0.35f, 0.3f, 0.45f, 1};
constexpr engine::Vector2 kAnimationSize{420, 420};  // the drawing area, centred above the middle
constexpr float kAnimationY = 220;
constexpr engine::Vector2 kRainbowSize{360, 240};
// 20 units larger than the rainbow on both axes, so a mask centred on it overlaps by 10 on each
// side and leaves no coloured edge.
constexpr engine::Vector2 kMaskSize{380, 260};
constexpr engine::Vector2 kMaskRest{-118, -26};
constexpr engine::Vector2 kPenSize{26, 120};
constexpr engine::Vector2 kPenRest{-71.76f, 50};
// The pen's path over the rainbow, left to right (positions in the drawing area).
constexpr std::array<engine::Vector2, 5> kPathPoints{{{-150, 20}, {-80, 90}, {0, 115}, {80, 90}, {150, 20}}};
constexpr engine::Vector2 kProgressTextSize{300, 70};
constexpr float kProgressTextY = -80;
constexpr int kProgressFontSize = 48;
// Track and cover share this size, so at the start the cover hides the whole track.
constexpr engine::Vector2 kBarSize{LoadingViewNew::kProgressBarWidth, LoadingViewNew::kProgressBarHeight};
constexpr float kBarY = -180;
constexpr engine::Vector2 kSliderSize{LoadingViewNew::kProgressBarWidth, 8};
constexpr float kSliderY = -212;
constexpr engine::Vector2 kTipSize{640, 80};
constexpr float kTipY = -300;
constexpr int kTipFontSize = 26;
constexpr std::array<const char*, 3> kTips{{"Long-press a colour on the canvas to switch to it.",
                                            "Hide finished pictures from the library in the settings.",
                                            "Delete an artwork from My Art with a long press."}};
const char* const kDefaultTip = "Tap a number, then tap the matching areas to colour them.";

// Returns the builder unbuilt, so one caller can add it to the tree as a child and the other can
// build it alone. The lambda keeps text as a bare pointer, which suits the string constants passed
// here.
ui::ObjectBuilder TipText(const std::string& name, const char* text) {
  auto b = ui::Object(name);
  b.Centred(kTipSize).Position({0, kTipY}).With<engine::Text>([text](engine::Text& t) {
    t.SetText(text);
    t.SetFontSize(kTipFontSize);
    t.SetAlignment(engine::TextAlignment::MiddleCenter);
    t.color = kTextColour;
    t.raycastTarget = false;
  });
  return b;
}

}  // namespace

engine::Prefab LoadingViewPrefab() {
  return [] {
    LoadingViewNew* view = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::CanvasGroup* animeGroup = nullptr;
    engine::Image *rainbow = nullptr, *mask = nullptr, *pen = nullptr, *cover = nullptr, *slider = nullptr;
    engine::Text* progress = nullptr;
    engine::SceneObject* tip = nullptr;
    std::array<engine::SceneObject*, kPathPoints.size()> points{};

    auto animation = ui::Object("DrawingAnimation");
    animation.Centred(kAnimationSize).Position({0, kAnimationY}).With<engine::CanvasGroup>(&animeGroup);
    // Rainbow, then mask, then pen: later siblings draw over earlier ones, so another order could
    // put the rainbow on top of its mask.
    animation.Child(ui::Object("Rainbow").Centred(kRainbowSize).With<engine::Image>(&rainbow, [](engine::Image& i) {
      i.SetSprite(RainbowSprite());
      i.raycastTarget = false;
    }));
    animation.Child(ui::Object("Mask").Centred(kMaskSize).Position(kMaskRest).With<engine::Image>(
        &mask, [](engine::Image& i) {
          i.color = kMaskColour;
          i.raycastTarget = false;
        }));
    // Zero-size objects that only mark positions; points[0] is the left end at (-150, 20) and
    // points[4] the right end at (150, 20).
    for (size_t i = 0; i < kPathPoints.size(); ++i)
      animation.Child(ui::Object("PathPoint" + std::to_string(i)).Centred({0, 0}).Position(kPathPoints[i]).Out(
          &points[i]));
    // The pivot is the middle of the pen's bottom edge, so a position places that end and the
    // 120-unit body stands above it.
    animation.Child(ui::Object("Pen").Centred(kPenSize).Pivot({0.5f, 0}).Position(kPenRest).With<engine::Image>(
        &pen, [](engine::Image& i) {
          i.color = kPenColour;
          i.raycastTarget = false;
        }));

    auto root = ui::Object("LoadingView");
    root.Stretch()
        .Image(kBackdrop, true)  // takes every tap while it shows
        .With<engine::CanvasGroup>(&group)
        .With<LoadingViewNew>(&view)
        .Child(animation)
        .Child(ui::Object("ProgressText")
                   .Centred(kProgressTextSize)
                   .Position({0, kProgressTextY})
                   .With<engine::Text>(&progress, [](engine::Text& t) {
                     t.SetText("0%");
                     t.SetFontSize(kProgressFontSize);
                     t.SetAlignment(engine::TextAlignment::MiddleCenter);
                     t.color = kTextColour;
                     t.raycastTarget = false;
                   }))
        .Child(ui::Object("ProgressTrack")
                   .Centred(kBarSize)
                   .Position({0, kBarY})
                   .Image(kTrackColour)
                   .Child(ui::Object("ProgressCover")
                              .Anchors({1, 0.5f}, {1, 0.5f})
                              .Pivot({1, 0.5f})
                              .Size(kBarSize)
                              .With<engine::Image>(&cover, [](engine::Image& i) {
                                // The cover is anchored and pivoted at the track's right edge, so
                                // narrowing it uncovers the track from the left: at half width,
                                // the left half shows.
                                i.color = kCoverColour;
                                i.raycastTarget = false;
                              })))
        .Child(ui::Object("BrushSlider").Centred(kSliderSize).Position({0, kSliderY}).With<engine::Image>(
            &slider, [](engine::Image& i) {
              i.color = kSliderColour;
              i.raycastTarget = false;
              // Filled draws just a fraction of the image, here along its width, so the slider can
              // advance by fill amount without a resize.
              i.SetType(engine::Image::Type::Filled);
              i.SetFillMethod(engine::Image::FillMethod::Horizontal);
            }))
        .Child(TipText("DefaultTip", kDefaultTip).Out(&tip));

    view->group = group;
    view->animeGroup = animeGroup;
    view->rainBowImage = rainbow;
    view->maskImage = mask;
    view->penImage = pen;
    view->progressText = progress;
    view->progressBar = cover;
    view->m_BrushProgressSlider = slider;
    view->defTipsText = tip;
    view->pathPointBox.assign(points.begin(), points.end());
    for (size_t i = 0; i < kTips.size(); ++i) {
      const char* text = kTips[i];
      // Captured by value because the function outlives this loop's variables; each call builds a
      // separate object, named Tip0 to Tip2.
      view->tipText.push_back([i, text] { return TipText("Tip" + std::to_string(i), text).Build(); });
    }
    return root.Build();
  };
}

}  // namespace shell
