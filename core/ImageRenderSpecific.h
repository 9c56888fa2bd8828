#pragma once
// What the colouring game needs to know about one picture's canvas kind: its
// aspect, the resolutions of its outline, region image, thumbnail and saved
// wallpaper, and the zoom range. Built from the picture's canvas-type text.

#include <array>
#include <cstdint>
#include <string>

namespace core {

class ImageRenderSpecific {
 public:
  enum class CanvasType : int32_t { Normal = 0, Wallpaper = 1 };
  using Size = std::array<float, 2>;

  // "normal" or "wallpaper", exactly; any other text gives the all-zero record.
  static ImageRenderSpecific BuildByStringType(const std::string& canvasType);
  static ImageRenderSpecific BuildByCanvasType(CanvasType canvasType);

  float heightAspectRatio = 0;
  float minZoomScale = 0;
  float maxZoomScale = 0;
  Size pdfSize{};
  Size stencilSize{};
  Size thumbnailSize{};
  Size wallpaperSize{};
  CanvasType canvasType = CanvasType::Normal;

  bool IsAllZero() const { return heightAspectRatio == 0 && maxZoomScale == 0 && stencilSize == Size{}; }
};

}  // namespace core
