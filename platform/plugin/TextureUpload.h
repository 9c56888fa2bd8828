#pragma once
// Puts decoded pixels (top row first, as files and the plugin's renderers
// give them) into a texture, whose row 0 is its bottom row: the rows are
// reversed on the way, and each pixel is reduced to what the texture's
// format can hold.

#include <string>
#include <vector>

#include "platform/engine/graphics/Texture.h"

namespace plugin {

// False, with the reason in `error`, when the texture is destroyed, not
// writable or not `width` × `height`.
bool UploadTopRowFirst(engine::Texture& texture, const std::vector<engine::Color32>& pixels, int width, int height,
                       std::string* error);

}  // namespace plugin
