/*
 * Visits a canvas's graphics depth first, carrying alpha, input blocking and clip down the tree.
 * These are passed by value, so what a group or mask changes reaches its own subtree but not its
 * siblings. VisitGraphics supplies the starting values from the groups above the canvas, and Walk
 * hands each enabled graphic to the callback.
 */
#include "platform/engine/ui/InterfaceWalk.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

// A rotated rectangle gets bounds larger than itself: a 100 by 100 square turned 45 degrees yields
// about 141 by 141.
Rect WorldBoundsOf(const RectTransform& rect) {
  auto c = rect.GetWorldCorners();
  Vector2 lo{c[0].x, c[0].y}, hi = lo;
  for (auto& p : c) {
    lo = Vector2::Min(lo, Vector2{p.x, p.y});
    hi = Vector2::Max(hi, Vector2{p.x, p.y});
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& a, Rect b) {
  if (!a) return b;
  float x0 = std::max(a->xMin(), b.xMin()), y0 = std::max(a->yMin(), b.yMin());
  float x1 = std::min(a->xMax(), b.xMax()), y1 = std::min(a->yMax(), b.yMax());
  // Rectangles that don't overlap give a zero size, not an inverted one: 0–10 with 20–30 becomes
  // 20–20. Deeper masks then keep it empty.
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Walk(const SceneObject& object, float alpha, bool blocks, std::optional<Rect> clip,
          const std::function<void(const GraphicVisit&)>& visit) {
  if (!object.activeSelf()) return;
  for (auto* g : object.GetComponents<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Drops what was inherited, but the group's own alpha still applies: under a parent at 0.5, a
    // group at 0.8 gives 0.8 instead of 0.4.
    if (g->ignoreParentGroups) {
      alpha = 1;
      blocks = true;
    }
    alpha *= g->alpha;
    blocks = blocks && g->blocksRaycasts;
  }
  // Masks are handled before graphics, so a graphic on the mask's own object is clipped too.
  for (auto* m : object.GetComponents<RectMask>()) {
    if (!m->enabled()) continue;
    if (auto* rt = object.GetComponent<RectTransform>()) clip = Intersect(clip, WorldBoundsOf(*rt));
  }
  for (auto* g : object.GetComponents<Graphic>()) {
    if (!g->enabled()) continue;
    // The canvas renderer's alpha affects this graphic alone; children receive the group alpha
    // without it.
    visit(GraphicVisit{g, alpha * g->canvasRenderer().GetAlpha(), clip, blocks});
  }
  for (auto& child : object.children()) Walk(*child, alpha, blocks, clip, visit);
}

}  // namespace

void VisitGraphics(Canvas& canvas, const std::function<void(const GraphicVisit&)>& visit) {
  const SceneObject& root = canvas.sceneObject();
  if (!root.activeInHierarchy() || !canvas.enabled()) return;
  // Groups above the canvas still count.
  float alpha = 1;
  bool blocks = true;
  if (const SceneObject* p = root.parent()) {
    alpha = CanvasGroup::AlphaFor(*p);
    blocks = CanvasGroup::BlocksRaycastsFor(*p);
  }
  Walk(root, alpha, blocks, std::nullopt, visit);
}

}  // namespace engine
