/*
 * Maps a picture's canvas kind to a fixed set of sizes and zoom limits, taking only the thumbnail
 * width from Framework.
 */
#include "core/ImageRenderSpecific.h"

#include "core/Framework.h"

namespace core {

ImageRenderSpecific ImageRenderSpecific::BuildByStringType(const std::string& canvasType) {
  if (canvasType == "normal") return BuildByCanvasType(CanvasType::Normal);
  if (canvasType == "wallpaper") return BuildByCanvasType(CanvasType::Wallpaper);
  return ImageRenderSpecific{};
}

ImageRenderSpecific ImageRenderSpecific::BuildByCanvasType(CanvasType canvasType) {
  ImageRenderSpecific r;
  const float save = static_cast<float>(Framework::GetSize(Framework::SizeType::ThumbnailSave));
  switch (canvasType) {
    case CanvasType::Normal:
      r.heightAspectRatio = 1;
      r.pdfSize = {4096, 4096};
      r.stencilSize = {2048, 2048};
      r.wallpaperSize = {1024, 1024};
      break;
    case CanvasType::Wallpaper:
      r.heightAspectRatio = 2180.0f / 1080.0f;
      r.pdfSize = {2048, 4096};
      r.stencilSize = {1080, 2180};
      r.wallpaperSize = {1080, 2180};
      break;
    // Reached by a number cast to the enum without a matching case. The zero record still says
    // Normal, so callers need IsAllZero to tell it apart.
    default:
      return ImageRenderSpecific{};
  }
  // With a save size of 512, the wallpaper ratio of about 2.0185 gives 512 by roughly 1033.5.
  r.thumbnailSize = {save, save * r.heightAspectRatio};
  r.minZoomScale = 0.9f;
  r.maxZoomScale = 10;
  r.canvasType = canvasType;
  return r;
}

}  // namespace core
