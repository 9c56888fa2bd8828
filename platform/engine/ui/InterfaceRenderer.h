#pragma once
// The interface pass of the frame (step 8): it drives the root canvases from
// the screen, rebuilds the layout groups, rebuilds the geometry of dirty
// graphics, then draws the overlay canvases into the screen target by
// sorting order, each in hierarchy order, clipped by its masks.
//
// Drawing the screen costs time that a headless run does not need, so the
// screen is drawn only when the window asks for every frame or when a
// capture of the next frame (or of the current state, DrawScreenNow) is
// asked for. One exists per frame loop, made by the first canvas.

#include <memory>

#include "platform/engine/Math.h"

namespace engine {

class Canvas;
class FrameLoop;
class RenderTexture;

class InterfaceRenderer {
 public:
  explicit InterfaceRenderer(FrameLoop& loop);
  static InterfaceRenderer& Current();

  // The window draws every frame.
  void SetDrawEveryFrame(bool every) { everyFrame_ = every; }
  bool drawEveryFrame() const { return everyFrame_; }
  // Draws the screen at the end of the next frame.
  void CaptureNextFrame() { captureNext_ = true; }
  // Lays out, rebuilds and draws the screen now; returns the screen target.
  std::shared_ptr<RenderTexture> DrawScreenNow();
  // The screen target (Graphics::screenTarget), made at the screen's size
  // when missing or of another size.
  std::shared_ptr<RenderTexture> ScreenTarget();
  // Frames drawn into the screen so far.
  int64_t framesDrawn() const { return framesDrawn_; }

  Color clearColor = Color::black();

  // Draws one canvas's subtree into a target whose pixels are world units.
  static void DrawCanvas(Canvas& canvas, RenderTexture& target);
  // Layout and geometry of every canvas (the first half of the pass).
  static void RebuildAll();

 private:
  void OnRender();
  bool everyFrame_ = false;
  bool captureNext_ = false;
  int64_t framesDrawn_ = 0;
};

}  // namespace engine
