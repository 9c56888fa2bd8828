/*
 * Sizes and places children for horizontal and grid groups, and runs the groups over object trees.
 * Preferred sizes are queried from nested groups first, then graphics, then current rectangles.
 * RebuildBelow works from the leaves up, so an outer group measures inner groups that have already
 * been laid out. Both kinds of group place children through PlaceTopLeft, which overwrites the
 * child's anchors, size and anchored position.
 */
#include "platform/engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {

// Sibling order is layout order. Inactive children and those without a rect transform take up no
// place and no spacing.
std::vector<RectTransform*> LaidOutChildren(const SceneObject& object) {
  std::vector<RectTransform*> out;
  for (auto& child : object.children())
    if (child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
  return out;
}

// Puts a child's rectangle with its top-left corner at (x, −y) from the
// parent's top-left corner.
void PlaceTopLeft(RectTransform& child, float x, float y, Vector2 size) {
  // With both anchors on one point the parent adds no span, so sizeDelta is the whole size.
  child.anchorMin = child.anchorMax = Vector2{0, 1};
  child.sizeDelta = size;
  // The position is that of the pivot, with y pointing up. An 80 by 40 child with a centred pivot
  // placed at (10, 5) gets (50, -25).
  child.SetAnchoredPosition({x + size.x * child.pivot.x, -y - size.y * (1 - child.pivot.y)});
}

}  // namespace

// A disabled group or graphic is passed over and the next source is tried. For a nested horizontal
// group this recurses through its children.
float PreferredWidthOf(const SceneObject& object) {
  if (auto* g = object.GetComponent<LayoutGroup>(); g && g->enabled()) return g->preferredWidth();
  if (auto* g = object.GetComponent<Graphic>(); g && g->enabled()) return g->preferredWidth();
  auto* rt = object.GetComponent<RectTransform>();
  return rt ? rt->rect().width : 0;
}

float PreferredHeightOf(const SceneObject& object) {
  if (auto* g = object.GetComponent<LayoutGroup>(); g && g->enabled()) return g->preferredHeight();
  if (auto* g = object.GetComponent<Graphic>(); g && g->enabled()) return g->preferredHeight();
  auto* rt = object.GetComponent<RectTransform>();
  return rt ? rt->rect().height : 0;
}

// ---- horizontal ----------------------------------------------------------

float HorizontalLayoutGroup::preferredWidth() const {
  auto children = LaidOutChildren(sceneObject());
  float w = static_cast<float>(padding.left + padding.right);
  for (auto* c : children) w += controlChildWidth ? PreferredWidthOf(c->sceneObject()) : c->rect().width;
  // Spacing goes between children, not after the last: padding 10 + 10, three children of 50 and
  // spacing 5 give 180. The empty check also keeps the unsigned size() - 1 from wrapping.
  if (!children.empty()) w += spacing * static_cast<float>(children.size() - 1);
  return w;
}

float HorizontalLayoutGroup::preferredHeight() const {
  float h = 0;
  for (auto* c : LaidOutChildren(sceneObject()))
    h = std::max(h, controlChildHeight ? PreferredHeightOf(c->sceneObject()) : c->rect().height);
  return h + static_cast<float>(padding.top + padding.bottom);
}

void HorizontalLayoutGroup::SetLayout() {
  RectTransform& self = RectTransformOf(sceneObject());
  // The vertical pass, then the horizontal one.
  self.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, preferredHeight());
  // Each pass overwrites the group's own size, so a size set on it by other code lasts only until
  // the next layout.
  self.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, preferredWidth());
  float x = static_cast<float>(padding.left);
  for (auto* c : LaidOutChildren(sceneObject())) {
    Vector2 size{controlChildWidth ? PreferredWidthOf(c->sceneObject()) : c->rect().width,
                 controlChildHeight ? PreferredHeightOf(c->sceneObject()) : c->rect().height};
    PlaceTopLeft(*c, x, static_cast<float>(padding.top), size);
    x += size.x + spacing;
  }
}

// ---- grid ------------------------------------------------------------------

namespace {
// n cells need n * cell + (n - 1) * spacing, hence the spacing added to the inner width: 320
// inside, cells of 100 and spacing 10 give 330 / 110 = 3. The small term keeps rounding error from
// losing a column that fits exactly. The result is at least 1, since callers divide by it.
int ColumnsFor(float width, const RectOffset& padding, Vector2 cell, Vector2 spacing) {
  float inner = width - static_cast<float>(padding.left + padding.right);
  if (cell.x + spacing.x <= 0) return 1;
  return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cell.x + spacing.x))));
}
}  // namespace

// The grid takes its width as given, and that width decides the column count and so the height.
float GridLayoutGroup::preferredWidth() const { return RectTransformOf(sceneObject()).rect().width; }

float GridLayoutGroup::preferredHeight() const {
  int n = static_cast<int>(LaidOutChildren(sceneObject()).size());
  int columns = ColumnsFor(preferredWidth(), padding, cellSize, spacing);
  // Rounds up: 7 children in 3 columns need 3 rows. No children give 0 rows, leaving just the
  // padding as height.
  int rows = (n + columns - 1) / columns;
  return static_cast<float>(padding.top + padding.bottom) + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

// Places children without changing the grid's own rectangle. In 3 columns, child index 4 lands in
// column 1, row 1.
void GridLayoutGroup::SetLayout() {
  auto children = LaidOutChildren(sceneObject());
  int columns = ColumnsFor(preferredWidth(), padding, cellSize, spacing);
  for (std::size_t i = 0; i < children.size(); ++i) {
    int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    PlaceTopLeft(*children[i], static_cast<float>(padding.left) + col * (cellSize.x + spacing.x),
                 static_cast<float>(padding.top) + row * (cellSize.y + spacing.y), cellSize);
  }
}

// ---- rebuilding ------------------------------------------------------------

namespace {
void RebuildBelow(const SceneObject& object) {
  if (!object.activeSelf()) return;
  // Children go first because a parent group may read their rectangles as preferred sizes.
  for (auto& child : object.children()) RebuildBelow(*child);
  for (auto* g : object.GetComponents<LayoutGroup>())
    if (g->enabled()) g->SetLayout();
}
}  // namespace

// Groups above the rectangle are not run, so a parent row does not react to a new size here until
// it is laid out itself.
void LayoutPass::RebuildNow(RectTransform& rect) { RebuildBelow(rect.sceneObject()); }

void LayoutPass::RebuildAll() {
  FrameLoop* loop = FrameLoop::TryCurrent();
  if (!loop) return;
  for (auto& root : loop->scene().roots()) RebuildBelow(*root);
}

}  // namespace engine
