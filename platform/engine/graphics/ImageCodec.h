#pragma once
// PNG and JPEG decoding and PNG encoding, for textures and the saving paths.
//
// Orientation: decoded pixels come back exactly as the file stores them, top
// row first; Texture2D::LoadImage reverses them into its bottom-row-first
// storage. `EncodePng` writes the rows in the order it is given, first row at
// the top of the file: saving texture row 0 first, without reversing, is what
// makes the progress thumbnail (drawn upside down into its render texture)
// come out as an upright file, and why copies that feed the same consumers
// go through the flipping copy shader.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

// The longest side an image file may declare. The largest picture image is a
// 2048 × 2048 stencil or coloured image (1080 × 2180 for wallpapers); the
// 4096 × 4096 outline page is rendered, not decoded; thumbnails, banners and
// results are smaller still. Twice the largest side leaves room and bounds one
// decode at 64 MiB, so a file of a few bytes declaring 16384 × 16384 is refused
// before its gigabyte is allocated. The WebP decoder uses the same bound.
constexpr int kMaxImageSide = 4096;

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // top row first, as in the file
};

enum class ImageKind { Unknown, Png, Jpeg };

// Tells PNG from JPEG by the leading signature bytes.
ImageKind SniffImageKind(std::span<const uint8_t> bytes);

// Decodes PNG or JPEG bytes into RGBA. Returns nothing, with a reason in
// `error` when given, for unknown, damaged or oversized images; a JPEG whose
// decoder warns (corrupt or missing data it would paper over) is damaged.
std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

// Encodes RGBA pixels as a PNG; `pixels[0..width)` becomes the file's top row.
std::vector<uint8_t> EncodePng(const Color32* pixels, int width, int height);

}  // namespace engine
