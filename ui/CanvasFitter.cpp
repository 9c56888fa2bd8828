/*
 * Scales the canvas from the resolution service and then sends CanvasFitted over the bus, on which
 * the fitters lay out their own rectangles. Both sides first wait for the framework and the
 * service they need, under the object's life token. The fitters recompute everything from the
 * resolution service at each call, so fitting again is harmless and SetOverflow can simply call
 * OnCanvasFitted.
 */
#include "ui/CanvasFitter.h"

#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/ResolutionService.h"
#include "ui/StartupWaits.h"

namespace ui {

namespace {
ResolutionService* Resolution() { return core::Framework::GetService<ResolutionService>(); }
}  // namespace

void CanvasFitter::Awake() {
  fit_ = Fit();
  fit_.Forget();
}

engine::Task<> CanvasFitter::Fit() {
  if (!co_await WaitForFrameworkAndService<ResolutionService>(sceneObject().lifeToken())) co_return;
  auto* resolution = Resolution();
  auto* canvas = GetComponent<engine::Canvas>();
  // Without a canvas nothing is scaled and no CanvasFitted is sent from here.
  if (!resolution || !canvas) co_return;
  canvas->SetScaleFactor(resolution->GetCanvasScaleFactor());
  canvas->referencePixelsPerUnit = static_cast<float>(resolution->GetPixelPerUnit());
  // Rectangles are brought up to date with the new scale before the message goes out, because
  // listeners place themselves relative to their parent's rectangle.
  engine::RectTransformOf(sceneObject()).ForceUpdateRectTransforms();
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->SendMessage(core::CanvasFitted());
}

std::vector<core::HandlerTuple> CanvasFittedListener::GetInterested() {
  return {{core::BusMessageTypes::CanvasFitted, [this](core::BusMessage&) { OnCanvasFitted(); }}};
}

void CanvasFittedListener::Awake() {
  attach_ = Attach();
  attach_.Forget();
}

engine::Task<> CanvasFittedListener::Attach() {
  if (!co_await WaitForFrameworkAndService<core::BusService>(sceneObject().lifeToken())) co_return;
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->AddListener(*this);
}

void FullScreenFitter::OnCanvasFitted() {
  auto* resolution = Resolution();
  if (!resolution) return;
  auto& rt = engine::RectTransformOf(sceneObject());
  // The daily page's background keeps the pivot and anchors it was laid out with.
  if (sceneObject().name() != "DailyViewBg") {
    rt.pivot = {0.5f, 0.5f};
    // With both anchors on one point, sizeDelta is the rectangle's full size rather than a
    // difference from the parent's.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  }
  auto r = resolution->GetCurrentResolution();
  // The public sizeDelta is a margin added to the screen size, so zero covers the screen exactly.
  rt.sizeDelta = {r[0] + sizeDelta.x, r[1] + sizeDelta.y};
  engine::Vector2 center{0, 0};
  if (auto* parent = rt.parentRect()) center = resolution->ScreenCenterInRect(*parent);
  rt.SetLocalPosition({center.x + offset.x, center.y + offset.y, 0});
}

void SafeAreaFitter::OnCanvasFitted() {
  auto* resolution = Resolution();
  if (!resolution) return;
  auto& rt = engine::RectTransformOf(sceneObject());
  rt.pivot = {0.5f, 0.5f};
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  auto safe = resolution->GetSafeArea();
  // The paddings shrink the height here and shift the centre below. With 100 at the top and 20 at
  // the bottom, the height loses 120 and the centre moves by (20 - 100) * 0.5 = -40, so the top
  // edge drops by 100 and the bottom edge rises by 20.
  rt.sizeDelta = {safe.width, safe.height - (paddingTop + paddingBottom)};
  engine::Vector2 center{0, 0};
  if (auto* parent = rt.parentRect()) center = resolution->SafeAreaCenterInRect(*parent);
  rt.SetLocalPosition({center.x, center.y + (paddingBottom - paddingTop) * 0.5f, 0});
  if (auto* node = GetComponent<NodeComponent>()) {
    AreaFittedEvent fitted;
    fitted.sender = &node->node();
    node->node().SendEvent(fitted);
  }
}

void SafeAreaTopOverflowFitter::SetOverflow(float overflow) {
  overflow_ = overflow;
  OnCanvasFitted();
}

void SafeAreaTopOverflowFitter::OnCanvasFitted() {
  auto* resolution = Resolution();
  if (!resolution) return;
  auto r = resolution->GetCurrentResolution();
  // Height of the strip above the safe area: a screen 2000 high with the safe area ending at 1900
  // gives 100, plus the overflow. Only the size is set; anchors and position stay as laid out.
  engine::RectTransformOf(sceneObject()).sizeDelta = {r[0], r[1] - resolution->GetSafeArea().yMax() + overflow_};
}

void SafeAreaBottomOverflowFitter::SetOverflow(float overflow) {
  overflow_ = overflow;
  OnCanvasFitted();
}

void SafeAreaBottomOverflowFitter::OnCanvasFitted() {
  auto* resolution = Resolution();
  if (!resolution) return;
  auto r = resolution->GetCurrentResolution();
  // The safe area's lower edge is itself the height of the strip beneath it, so yMin 60 and
  // overflow 10 give 70.
  engine::RectTransformOf(sceneObject()).sizeDelta = {r[0], resolution->GetSafeArea().yMin() + overflow_};
}

}  // namespace ui
