#pragma once
// Zoom and pan of the colouring canvas. The canvas is the content of an
// elastic, inertial scroll view; the picture is a rectangle inside it (the
// render target, pivot at its centre). The gesture events of the
// MultiTouchEventDispatcher on the same object arrive here: drags and swipes
// are forwarded to the scroll view as a pointer of our own, pinches scale
// the content about the pinch centre with a rubber band past the zoom limits
// that eases back when the fingers lift. Taps, long presses, zoom changes and
// the ends of movements bubble from `nodeComponent` to the game controller.
// Programmatic moves (reset, focus on a point) run as a per-frame routine.
//
// Fields are wired by the page prefab. `isReseting` is true while an
// animated reset runs (the game controller refuses tools meanwhile); it is
// cleared, and the scroll view enabled again, whenever that routine ends,
// however it ends. Main thread only.

#include "game/input/MultiTouchEvents.h"
#include "game/view/GameViewRendererEvents.h"
#include "platform/engine/Component.h"
#include "platform/engine/input/PointerEventData.h"

namespace engine {
class RectTransform;
class ScrollView;
}  // namespace engine

namespace game {

class ThumbnailImageController;

class GameViewScrollViewController : public engine::Component {
 public:
  // ---- set by the prefab -------------------------------------------------------
  engine::ScrollView* scrollRect = nullptr;
  engine::RectTransform* renderTargetTransform = nullptr;  // the picture rectangle
  ui::NodeComponent* nodeComponent = nullptr;             // the canvas events bubble from here
  engine::RectTransform* top = nullptr;                   // mask panels around the picture
  engine::RectTransform* bottom = nullptr;
  engine::RectTransform* left = nullptr;
  engine::RectTransform* right = nullptr;
  engine::RectTransform* cursor = nullptr;                // moved to each tap and long press
  ThumbnailImageController* loadingCtr = nullptr;
  bool isReseting = false;

  GameViewScrollViewController();

  // ---- operations ------------------------------------------------------------------
  // Per picture: reads the resolution, keeps the limits and the centre
  // offset (design units, from the view's centre), then resets at once to 1.
  void Init(float minZoomScale, float maxZoomScale, engine::Vector2 centerOffset);
  void SetMaxZoomScale(float scale) { maxZoomScale_ = scale; }
  // Back to the picture's centre at `targetScale`; an animated reset starts
  // only when none runs. Sends GameViewScaleReset in any case.
  void Reset(bool immediate, float targetScale);
  // Animated to `targetPos` (0..1 over the picture, y upward) at `targetScale`.
  void Reset(engine::Vector2 targetPos, float targetScale);
  // As Reset(targetPos, ...) with a scale between the limits (0..1); sends GameViewScaleChanged.
  void Focus(engine::Vector2 normalizedPosition, float normalizedZoomScale);
  // Tweens the content (0.8 s, in-out cubic) with the scroll view off, until a reset or ClearState.
  void TranslateWithScale(engine::Vector3 worldPos, float scale);
  void ForceUpdate() { layoutDirty_ = true; }
  // Stops both routines, enables the scroll view, ends the drag.
  void ClearState();
  // Resets the gesture dispatcher on this object.
  void ResetState();
  // (scale − min) / (max − min), clamped to 0..1.
  float GetNormalizedScale() const;

  float minZoomScale() const { return minZoomScale_; }
  float maxZoomScale() const { return maxZoomScale_; }
  bool dragging() const { return dragging_; }
  bool isRevisingScale() const;
  bool isResetRunning() const;

  // ---- gesture handlers ----------------------------------------------------------------
  void OnMultiTouchClick(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchLongPress(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchHold(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchBeginDrag(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchDrag(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchEndDrag(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchRelease(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchSwipe(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchBeginPinch(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchPinch(ui::NodeEvent& e, ui::Node& dispatcher);
  void OnMultiTouchEndPinch(ui::NodeEvent& e, ui::Node& dispatcher);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::RectTransform* Content() const;
  engine::RectTransform& View() const;
  void BeginDrag(const MultiTouchEventData& data);
  void EndDrag(const MultiTouchEventData& data, bool keepVelocity);
  void DoPinch(const MultiTouchEventData& data);
  // Scales the content to `s` keeping the screen point under the same picture point.
  void ScaleAbout(engine::Vector2 screenPoint, float s);
  float ClampScale(float factor);
  void SendPositionEvent(ui::NodeEvent& e, engine::Vector2& position, const MultiTouchEventData* data);
  void SendZoomEvent();
  void SendTranslationEndEvent();
  void StartReset(bool immediate, engine::Vector3 focusPos, float focusScale);
  void StopReset();
  void EndAnimatedReset();
  void StopRevision();
  void UpdateLayout();
  engine::Routine DoReset(bool immediate, engine::Vector3 focusPos, float focusScale);
  engine::Routine ReviseScale();

  float minZoomScale_ = 0.9f;
  float maxZoomScale_ = 8;
  float pinchScale_ = 1;
  engine::PointerEventData pointerData_;
  engine::Vector2 dragPosition_;
  engine::Vector2 lastPinchCentre_;
  bool layoutDirty_ = false;
  bool dragging_ = false;
  bool waitForInertiaStop_ = false;
  engine::Vector2 screenResolution_;
  engine::Vector2 centerOffset_;
  engine::RoutineHandle resetRoutine_;
  engine::RoutineHandle reviseRoutine_;

  GameViewRendererClick click_;
  GameViewRendererLongPress longPress_;
  GameViewRendererZoomChanged zoomChanged_;
  GameViewRendererTranslationEnd translationEnd_;
};

}  // namespace game
