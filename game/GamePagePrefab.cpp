/*
 * Builds the whole colouring page as one object tree inside the function that the prefab wraps.
 * The root and its GamePage come first, because the chained builders below write the objects and
 * components they create straight into that page's fields or into locals. Once the tree stands, a
 * wiring pass joins the parts that need each other: markers to the size metric, content and mask
 * panels to the zoom controller, bursts to the particle manager, images to the bucket bar. Sibling
 * order is also drawing order, so background, canvas, loading thumbnail and heads-up layer are
 * added in that sequence.
 */
#include "game/GamePagePrefab.h"

#include "game/canvas/GameViewAreaRenderer.h"
#include "game/canvas/GameViewNumberMesh.h"
#include "game/canvas/GameViewTiledOutlineRenderer.h"
#include "game/effects/GamingParticleManager.h"
#include "game/effects/ProcessBarControllor.h"
#include "game/input/MultiTouchEventDispatcher.h"
#include "game/palette/GameViewPlanItemView.h"
#include "game/palette/PlanItemPrefab.h"
#include "game/view/GamePage.h"
#include "game/view/GameView.h"
#include "game/view/GameViewScrollViewController.h"
#include "game/view/RendererSizeMetric.h"
#include "game/view/ThumbnailImageController.h"
#include "platform/engine/particles/ParticleSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/ScrollView.h"
#include "ui/ClickParticleControllor.h"
#include "ui/NodeEvent.h"
#include "ui/ObjectBuilder.h"

namespace game {

namespace {

using engine::Color;
using engine::Vector2;

// ---- layout, design units (a 750 x 1334 page) ----
constexpr float kTopBarHeight = 140;     // back, progress and reset along the top
// Used three times: as the height of the band, as the offset of MetricBottom and as the base of
// the tool buttons' height. Changing it moves all of them together.
constexpr float kPaletteHeight = 250;    // the strip of colour plans along the bottom
constexpr float kSideMargin = 15;        // free space kept at each side of the picture
// 720 is the 750 page width less the side margin of 15 on both sides.
constexpr Vector2 kPictureSize{720, 720};  // until the controller sets the picture's own size
// Twice the 750 x 1334 page in both directions.
constexpr Vector2 kContentSize{1500, 2668};  // until the first layout pass
constexpr Vector2 kCursorSize{10, 10};
constexpr Vector2 kRoundButtonSize{96, 96};
constexpr float kButtonInset = 24;       // from the page's edges
constexpr Vector2 kProgressSize{300, 60};
// The hint button's lower edge sits at 250 + 30 = 280 units from the page's bottom, and the bucket
// button's at 280 + 96 + 16 = 392.
constexpr float kToolButtonRise = 30;    // hint and bucket buttons, above the palette
constexpr float kToolButtonGap = 16;
constexpr Vector2 kBarBackgroundSize{104, 14};  // behind the bucket bar's full 96 x 8
// Puts the top edge of the bar's background 140 + 24 = 164 units below the page's top.
constexpr float kBarRise = 24;           // bucket bar, below the top bar

// ---- colours ----
constexpr Color kPageColour{0.97f, 0.94f, 0.89f, 1};  // parchment, also the mask panels
constexpr Color kPaperColour{1, 1, 1, 1};             // the picture before its renderers draw
constexpr Color kHudPlaceColour{1, 1, 1, 0.85f};      // button places
constexpr Color kPaletteColour{1, 1, 1, 1};
// The bucket bar starts hidden (alpha 0); it fades in when a bucket runs.
constexpr Color kBarBackColour{0.25f, 0.15f, 0.35f, 0};
constexpr Color kBarColour{0.98f, 0.6f, 0.1f, 0};     // pumpkin

// ---- particle bursts ----
constexpr int kAreaBurstCount = 12;
constexpr float kAreaBurstSpeed = 120;
constexpr int kPlanBurstCount = 28;
constexpr float kPlanBurstSpeed = 220;

// A rectangle without size that only marks a point. Both anchors are the same, so the point keeps
// its offset from that page edge whatever the page's size. The caller's pointer receives the
// rectangle for the wiring at the end.
ui::ObjectBuilder Marker(const std::string& name, Vector2 anchor, Vector2 position, engine::RectTransform** out) {
  return std::move(ui::Object(name).Anchors(anchor, anchor).Size({0, 0}).Position(position).OutRect(out));
}

// A mask panel in the page's own colour, so whatever it covers looks like background. The pivot
// equals the anchor, which pins the panel to its edge of the content and lets it grow inwards from
// there. No size is chosen here; the panels are handed to the zoom controller.
ui::ObjectBuilder Panel(const std::string& name, Vector2 anchor, engine::RectTransform** out) {
  return std::move(ui::Object(name).Anchors(anchor, anchor).Pivot(anchor).Image(kPageColour).OutRect(out));
}

// The pivot equals the anchor, so the position is the inset of the matching corner or edge. With
// anchor {0, 1} and position {24, -24}, the top-left corner lies 24 units right of the page's left
// edge and 24 below its top.
ui::ObjectBuilder Place(const std::string& name, Vector2 anchor, Vector2 size, Vector2 position,
                        engine::SceneObject** out) {
  return std::move(ui::Object(name).Anchors(anchor, anchor).Pivot(anchor).Size(size).Position(position)
                       .Image(kHudPlaceColour).Out(out));
}

// The canvas's graphics draw only; the gesture surface takes the pointers.
void NoRaycast(engine::Graphic& graphic) { graphic.raycastTarget = false; }

// The returned function holds its own copies of the name and numbers, so it stays usable after
// this call has returned. Every run of it builds a new object with its own particle system.
engine::Prefab BurstPrefab(std::string name, int count, float speed) {
  return [name, count, speed] {
    // The first With fills this in, and the ClickParticleControllor's setup then reads it through
    // a reference capture. The particle system must therefore be added before the controller.
    engine::ParticleSystem* system = nullptr;
    return ui::Object(name)
        .Size({0, 0})
        .With<engine::ParticleSystem>(&system, [&](engine::ParticleSystem& s) {
          // Creating the object must not start the burst by itself.
          s.playOnAwake = false;
          s.burstCount = count;
          s.startSpeed = speed;
        })
        .With<engine::UIParticle>()
        .With<ui::ClickParticleControllor>([&](ui::ClickParticleControllor& c) { c.me = system; })
        .Build();
  };
}

}  // namespace

// The function captures nothing and keeps its pointers in locals, so repeated runs build
// independent pages. The locals hold parts that GamePage has no field for but that the wiring
// needs.
engine::Prefab GamePagePrefab() {
  return [] {
    GamePage* page = nullptr;
    engine::RectTransform *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
    engine::RectTransform *metricTop = nullptr, *metricBottom = nullptr, *metricLeft = nullptr,
                          *metricRight = nullptr, *cursor = nullptr;
    engine::Image *barBack = nullptr, *bar = nullptr;
    engine::RawImage* outlineImage = nullptr;

    ui::ObjectBuilder root("GameView");
    root.Stretch().With<GamePage>(&page);
    // The page has to exist by now: the builder calls below take addresses of its fields as places
    // to store what they create.
    GamePage& p = *page;
    root.With<GameView>(&p.view).With<ui::NodeComponent>(&p.node).With<RendererSizeMetric>(&p.rendererSizeMetric);

    // The background goes in first so that everything else is drawn over it. The markers' offsets
    // point inwards from their edges, hence the minus signs at the top and right.
    root.Child(ui::Object("Background").Stretch().Image(kPageColour))
        .Child(Marker("MetricTop", {0.5f, 1}, {0, -kTopBarHeight}, &metricTop))
        .Child(Marker("MetricBottom", {0.5f, 0}, {0, kPaletteHeight}, &metricBottom))
        .Child(Marker("MetricLeft", {0, 0.5f}, {kSideMargin, 0}, &metricLeft))
        .Child(Marker("MetricRight", {1, 0.5f}, {-kSideMargin, 0}, &metricRight));

    // The canvas. The renderers draw in the picture's own coordinates, from its
    // bottom-left corner, so their pivots sit there. The scroll view is driven
    // only through the controller's own pointer: the gesture surface, drawn
    // last, takes every real pointer.
    root.Child(
        ui::Object("ScrollView").Stretch().With<engine::ScrollView>(&p.scrollView).With<ui::NodeComponent>()
            .Child(ui::Object("Content").Centred(kContentSize).OutRect(&p.content)
                       .Child(ui::Object("RenderTarget").Centred(kPictureSize).Image(kPaperColour)
                                  .OutRect(&p.imageRenderer)
                                  .Child(ui::Object("AreaRenderer").Anchors({0, 0}, {0, 0}).Pivot({0, 0})
                                             .Size(kPictureSize).Out(&p.areaRenderer)
                                             .With<GameViewAreaRenderer>(&p.gameViewAreaRenderer, NoRaycast))
                                  .Child(ui::Object("NumberMesh").Stretch().Pivot({0, 0}).Out(&p.numberMesh)
                                             .With<GameViewNumberMesh>(&p.gameViewNumberMesh, NoRaycast))
                                  .Child(ui::Object("OutlineRenderer").Stretch().Pivot({0, 0}).Out(&p.outlineRenderer)
                                             .With<engine::RawImage>(&outlineImage, NoRaycast)
                                             .With<GameViewTiledOutlineRenderer>(&p.gameViewOutlineRenderer)))
                       .Child(Panel("Top", {0.5f, 1}, &top))
                       .Child(Panel("Bottom", {0.5f, 0}, &bottom))
                       .Child(Panel("Left", {0, 0.5f}, &left))
                       .Child(Panel("Right", {1, 0.5f}, &right))
                       .Child(ui::Object("Cursor").Centred(kCursorSize).OutRect(&cursor)))
            .Child(ui::Object("Particles").Stretch().With<GamingParticleManager>(&p.gamingParticleManager))
            .Child(ui::Object("TouchSurface").Stretch().Image(Color::clear(), true)
                       .With<MultiTouchEventDispatcher>(&p.touches)
                       .With<GameViewScrollViewController>(&p.scrollViewController)));

    // Added after the scroll view, so it covers the canvas, and before the heads-up layer, so the
    // buttons stay visible above it. It starts with the same centred rectangle as the picture.
    root.Child(ui::Object("LoadingThumbnail").Centred(kPictureSize).With<ThumbnailImageController>(&p.loadingCtr));

    // One CanvasGroup spans the whole layer, so its buttons, palette and bucket bar can be faded
    // together. OneStepCompleteButton is built inactive and stays hidden until something switches
    // it on. The palette band's image takes pointers, so touches on it do not fall through to the
    // gesture surface underneath.
    root.Child(
        ui::Object("Hud").Stretch().With<engine::CanvasGroup>(&p.hudGroup).With<ui::NodeComponent>()
            .Child(Place("BackButton", {0, 1}, kRoundButtonSize, {kButtonInset, -kButtonInset}, &p.backButton))
            .Child(Place("Progress", {0.5f, 1}, kProgressSize, {0, -kButtonInset}, &p.progress))
            .Child(Place("ResetButton", {1, 1}, kRoundButtonSize, {-kButtonInset, -kButtonInset}, &p.resetButton))
            .Child(ui::Object("ButtonLayer").Stretch().With<ui::NodeComponent>().Out(&p.buttonLayer)
                       .Child(Place("HintButton", {1, 0}, kRoundButtonSize,
                                    {-kButtonInset, kPaletteHeight + kToolButtonRise}, &p.hintButton))
                       .Child(Place("BucketButton", {1, 0}, kRoundButtonSize,
                                    {-kButtonInset, kPaletteHeight + kToolButtonRise + kRoundButtonSize.y +
                                                        kToolButtonGap},
                                    &p.bucketButton))
                       .Child(Place("OneStepCompleteButton", {0, 0}, kRoundButtonSize,
                                    {kButtonInset, kPaletteHeight + kToolButtonRise}, &p.oneStepCompleteButton)
                                  .Active(false)))
            .Child(ui::Object("PaletteBand").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size({0, kPaletteHeight})
                       .Image(kPaletteColour, true).With<ui::NodeComponent>().Out(&p.palette)
                       .Child(PaletteStripPrefab()()))
            .Child(ui::Object("ProcessBar").Anchors({0.5f, 1}, {0.5f, 1}).Pivot({0.5f, 1})
                       .Size(kBarBackgroundSize).Position({0, -kTopBarHeight - kBarRise})
                       .With<engine::Image>(&barBack, [](engine::Image& i) {
                         i.color = kBarBackColour;
                         // The bar is drawn above the gesture surface and would otherwise swallow
                         // touches meant for the canvas.
                         i.raycastTarget = false;
                       })
                       .With<ProcessBarControllor>(&p.processBarControllor)
                       .Child(ui::Object("Bar").Anchors({0, 0.5f}, {0, 0.5f}).Pivot({0, 0.5f})
                                  .Size({0, ProcessBarControllor::kHeight})
                                  .Position({(kBarBackgroundSize.x - ProcessBarControllor::kWidth) / 2, 0})
                                  .With<engine::Image>(&bar, [](engine::Image& i) {
                                    // The bar starts with width 0. Its anchor and pivot are at the
                                    // left middle, so a growing width extends it to the right from
                                    // a fixed left end. That end is inset by (104 - 96) / 2 = 4
                                    // units, which leaves an equal border on both sides when the
                                    // bar is full.
                                    i.color = kBarColour;
                                    i.raycastTarget = false;
                                  }))));

    // ---- wiring ----
    auto& metric = *p.rendererSizeMetric;
    // On the 750 x 1334 page the markers enclose 750 - 2 * 15 = 720 by 1334 - 140 - 250 = 944
    // units, the space left free by the top bar, palette and margins.
    metric.metricTop = metricTop;
    metric.metricBottom = metricBottom;
    metric.metricLeft = metricLeft;
    metric.metricRight = metricRight;

    // Materials left unset: the renderers make theirs from their shaders.
    p.gameViewOutlineRenderer->image = outlineImage;

    p.scrollView->content = p.content;
    auto& zoom = *p.scrollViewController;
    zoom.scrollRect = p.scrollView;
    // The zoom controller gets the picture rectangle itself, the parent of the area, number and
    // outline renderers, so moving or scaling it carries all three along.
    zoom.renderTargetTransform = p.imageRenderer;
    zoom.nodeComponent = p.touches;
    zoom.top = top;
    zoom.bottom = bottom;
    zoom.left = left;
    zoom.right = right;
    zoom.cursor = cursor;
    zoom.loadingCtr = p.loadingCtr;

    auto& particles = *p.gamingParticleManager;
    particles.RendererContent = p.content;
    particles.areaFinishParticle = BurstPrefab("AreaFinishParticle", kAreaBurstCount, kAreaBurstSpeed);
    particles.planFinishParticle = BurstPrefab("PlanFinishParticle", kPlanBurstCount, kPlanBurstSpeed);
    // Matches the size RenderTarget was built with; both are provisional until the real picture is
    // known.
    particles.rendererSize = kPictureSize;

    // The lookup searches the palette's children, so it has to come after the strip has been built
    // and attached above.
    p.planItemView = p.palette->GetComponentInChildren<GameViewPlanItemView>(true);

    p.processBarControllor->BG = barBack;
    p.processBarControllor->myBar = bar;
    return root.Build();
  };
}

}  // namespace game
