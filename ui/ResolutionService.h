#pragma once
// How large the screen is in design units (a 750 × 1334 design with 100
// pixels per unit), the canvas scale factor, and where the safe area lies in
// design units. Computed once, when the start-up initialises the service.

#include <any>
#include <array>

#include "core/placeholders/ResolutionService.h"
#include "platform/engine/Math.h"

namespace engine {
class RectTransform;
}

namespace ui {

class ResolutionService : public core::ResolutionService {
 public:
  using ResolutionPolicy = core::ResolutionPolicy;

  // `param` must be a ResolutionPolicy; anything else leaves the service unconfirmed.
  void Init(std::any param) override;
  // These four throw UninitializedException before initialisation.
  std::array<float, 2> GetCurrentResolution() const override;
  float GetCanvasScaleFactor() const override;
  int GetPixelPerUnit() const;
  engine::Rect GetSafeArea() const;

  // The safe area's centre (pixels, read now) in the rectangle's local space.
  engine::Vector2 SafeAreaCenterInRect(const engine::RectTransform& rect) const;
  // The screen's centre in the rectangle's local space.
  engine::Vector2 ScreenCenterInRect(const engine::RectTransform& rect) const;
  void LogSafeArea() const;

 private:
  std::array<float, 2> current_{0, 0};
  float scaleFactor_ = 1;
  int pixelsPerUnit_ = 100;
  engine::Rect safeArea_;
};

}  // namespace ui
