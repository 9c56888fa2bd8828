#pragma once
// Layout groups place the active children of their object:
// - a horizontal group puts them in a row from the left, each at its
//   preferred size when it controls that axis, and sizes itself to the
//   padding plus the children plus the spacing (width) and to the tallest
//   child plus the padding (height);
// - a grid group puts them in cells of one size, row by row from the top
//   left, as many to a row as fit in its width.
// Layout is rebuilt every frame before drawing (so a child switched off or
// on takes effect that frame) and on request through LayoutPass.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class RectTransform;
class SceneObject;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;

  // Sizes this group and places its children.
  virtual void SetLayout() = 0;
  virtual float preferredWidth() const = 0;
  virtual float preferredHeight() const = 0;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool controlChildWidth = true;
  bool controlChildHeight = true;

  void SetLayout() override;
  float preferredWidth() const override;
  float preferredHeight() const override;
};

class GridLayoutGroup : public LayoutGroup {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing;

  void SetLayout() override;
  float preferredWidth() const override;
  float preferredHeight() const override;
};

// The preferred size of an object for a layout: its layout group's, its
// graphic's, else its current rectangle's.
float PreferredWidthOf(const SceneObject& object);
float PreferredHeightOf(const SceneObject& object);

class LayoutPass {
 public:
  // Runs the layout groups at and below `rect`, innermost first.
  static void RebuildNow(RectTransform& rect);
  // Every active layout group of the current scene.
  static void RebuildAll();
};

}  // namespace engine
