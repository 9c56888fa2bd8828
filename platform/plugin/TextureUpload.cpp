/*
 * Checks that the texture is alive and as large as the pixels, then writes the rows in reverse
 * through the route its concrete type offers. A RenderTexture takes them row by row, a readable
 * Texture2D through a flipped copy. The checks come before the first write, so a refused call has
 * written no pixels.
 */
#include "platform/plugin/TextureUpload.h"

#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Texture2D.h"

namespace plugin {

bool UploadTopRowFirst(engine::Texture& texture, const std::vector<engine::Color32>& pixels, int width, int height,
                       std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (texture.IsDestroyed() || texture.IsDestroyPending()) return fail("the texture is destroyed");
  if (texture.width() != width || texture.height() != height) {
    return fail("the texture is " + std::to_string(texture.width()) + "x" + std::to_string(texture.height()) +
                ", the pixels " + std::to_string(width) + "x" + std::to_string(height));
  }
  // The copies below compute row addresses from width and height, so a shorter vector would be
  // read past its end.
  if (pixels.size() != static_cast<size_t>(width) * height) return fail("pixel count does not match the size");
  if (auto* render = dynamic_cast<engine::RenderTexture*>(&texture)) {
    engine::MipLevel& level = render->TargetPixels("upload");
    for (int y = 0; y < height; ++y) {
      // With height 4, texture row 0 takes source row 3 and texture row 3 takes source row 0.
      const engine::Color32* src = pixels.data() + static_cast<size_t>(height - 1 - y) * width;
      level.Write(static_cast<size_t>(y) * width, static_cast<size_t>(width), src);
    }
    return true;
  }
  if (auto* plain = dynamic_cast<engine::Texture2D*>(&texture)) {
    if (!plain->isReadable()) return fail("the texture is not readable");
    std::vector<engine::Color32> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
      std::copy_n(pixels.data() + static_cast<size_t>(height - 1 - y) * width, width,
                  flipped.data() + static_cast<size_t>(y) * width);
    }
    plain->SetPixels32(flipped);
    // The argument is true only for a texture with more than one mip level.
    plain->Apply(plain->mipmapCount() > 1);
    return true;
  }
  return fail("not a texture the plugin can write");
}

}  // namespace plugin
