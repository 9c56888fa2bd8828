#pragma once
// The root of a tree of interface objects that draws as one layer.
//
// An overlay canvas covers the screen: its rect transform is driven so that
// its rectangle is the screen divided by the scale factor, scaled back up by
// the scale factor, so one world unit is one screen pixel. A camera canvas is
// drawn by its camera into that camera's target texture: its local origin is
// the target's bottom-left corner and one canvas unit is one target pixel.
//
// Canvases draw one after another by sorting order, lower first. A nested
// canvas is part of its parent's drawing. Pointer input reaches a canvas's
// graphics only through an enabled PointerRaycaster on the canvas's object.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // The camera of a camera canvas.
  Camera* worldCamera = nullptr;
  float referencePixelsPerUnit = 100;
  int sortingOrder = 0;

  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);

  // A canvas with no canvas above it.
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  RectTransform& rectTransform() const;

  // Drives the rect transform of a root canvas from the screen or the target.
  void Refresh();
  // Refreshes every root canvas of the current scene.
  static void RefreshAll();
  // The enabled root canvases of the current scene, lowest sorting order
  // first (ties keep scene order).
  static std::vector<Canvas*> RootCanvases();

 protected:
  void Awake() override;
  void OnEnable() override { Refresh(); }

 private:
  float scaleFactor_ = 1;
};

// Lets pointer input reach the graphics of the canvas on the same object.
class PointerRaycaster : public Component {
 protected:
  void Awake() override;  // pointer input joins the frame with the first raycaster
};

}  // namespace engine
