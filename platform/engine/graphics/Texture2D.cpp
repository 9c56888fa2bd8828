/*
 * Readable textures are edited and read here on the CPU, level by level, or replaced whole by a
 * decoded image. Pixel access passes through WritableLevel or ReadableLevel, which check state and
 * level number first. Anything that changes pixels flushes the rasteriser beforehand, so draws
 * already queued use the old contents. Writes to level 0 reach the smaller levels only when Apply
 * rebuilds them.
 */
#include "platform/engine/graphics/Texture2D.h"

#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/graphics/Rasterizer.h"

namespace engine {

Texture2D::Texture2D(Key, int width, int height, TextureFormat format, bool mipChain, bool linear)
    : Texture(width, height, format, mipChain ? FullMipCount(width, height) : 1), linear_(linear) {
  AllocateLevels(Color32{0, 0, 0, 0});
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain,
                                             bool linear) {
  // make_shared needs a public constructor; the private Key steers callers to this function, so
  // the texture has the shared owner that Destroy depends on.
  return std::make_shared<Texture2D>(Key{}, width, height, format, mipChain, linear);
}

// The returned reference is good only until the levels are allocated again, as LoadImage does.
MipLevel& Texture2D::WritableLevel(int mipLevel, const char* operation) {
  CheckAlive(operation);
  if (!readable_) throw TracedException("texture \"" + name + "\" is not readable; cannot " + operation);
  if (mipLevel < 0 || mipLevel >= mipCount_)
    throw TracedException("texture \"" + name + "\" has no mip level " + std::to_string(mipLevel));
  // Queued draws may sample the old pixels.
  Rasterizer::FlushIfAlive();
  return levels_[mipLevel];
}

// No flush is needed, because reading changes nothing that a queued draw could sample.
const MipLevel& Texture2D::ReadableLevel(int mipLevel, const char* operation) const {
  CheckAlive(operation);
  if (!readable_) throw TracedException("texture \"" + name + "\" is not readable; cannot " + operation);
  if (mipLevel < 0 || mipLevel >= mipCount_)
    throw TracedException("texture \"" + name + "\" has no mip level " + std::to_string(mipLevel));
  return levels_[mipLevel];
}

void Texture2D::SetPixel(int x, int y, Color color, int mipLevel) {
  MipLevel& level = WritableLevel(mipLevel, "set pixels");
  // Writes outside the level are dropped, whereas GetPixel clamps: on a level 4 wide, x = 9 reads
  // column 3.
  if (x < 0 || y < 0 || x >= level.width || y >= level.height) return;
  level.Set(x, y, Color32(color));
}

Color Texture2D::GetPixel(int x, int y, int mipLevel) const {
  const MipLevel& level = ReadableLevel(mipLevel, "read pixels");
  x = math::Clamp(x, 0, level.width - 1);
  y = math::Clamp(y, 0, level.height - 1);
  return Color(level.Get(x, y));
}

void Texture2D::SetPixels32(std::span<const Color32> pixels, int mipLevel) {
  MipLevel& level = WritableLevel(mipLevel, "set pixels");
  // The size must match exactly and is checked before the copy, so a mismatch leaves the level
  // untouched.
  if (pixels.size() != level.texelCount())
    throw TracedException("texture \"" + name + "\": " + std::to_string(pixels.size()) + " pixels given for a " +
                          std::to_string(level.width) + " x " + std::to_string(level.height) + " level");
  level.Write(0, pixels.size(), pixels.data());
}

std::vector<Color32> Texture2D::GetPixels32(int mipLevel) const {
  return ReadableLevel(mipLevel, "read pixels").ToColor32();
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
  CheckAlive("apply");
  if (updateMipmaps && mipCount_ > 1) {
    // This path works on levels_ directly instead of through WritableLevel, so it has to flush for
    // itself.
    Rasterizer::FlushIfAlive();
    BuildMipChain(levels_, format_);
  }
  // No method here sets readable_ back to true, and LoadImage refuses such a texture too.
  if (makeNoLongerReadable) readable_ = false;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, bool markNonReadable) {
  CheckAlive("load an image");
  if (!readable_) {
    LogError("texture \"" + name + "\" is not readable; cannot load an image into it");
    return false;
  }
  std::string error;
  // Decoding comes before any member changes, which is how a failed load keeps the old size and
  // pixels.
  auto image = DecodeImage(bytes, &error);
  if (!image) {
    LogError("could not decode image into texture \"" + name + "\": " + error);
    return false;
  }
  Rasterizer::FlushIfAlive();
  // This must be read before mipCount_ is replaced. A 1 x 1 texture made with a chain has just one
  // level and so counts as having none.
  bool hadChain = mipCount_ > 1;
  width_ = image->width;
  height_ = image->height;
  // AllocateLevels works from these members, so they are set first. RGBA32 also ensures that
  // level.pixels, the target of the row copy, has storage.
  format_ = TextureFormat::RGBA32;
  mipCount_ = hadChain ? FullMipCount(width_, height_) : 1;
  AllocateLevels(Color32{0, 0, 0, 0});
  // The file's top row becomes the texture's top row.
  MipLevel& level = levels_[0];
  for (int y = 0; y < height_; ++y) {
    // Rows are reversed: in an image 3 high, texture row 0 takes file row 2 and row 2 takes file
    // row 0.
    const Color32* src = image->pixels.data() + static_cast<size_t>(height_ - 1 - y) * width_;
    std::copy(src, src + width_, level.pixels.begin() + static_cast<ptrdiff_t>(y) * width_);
  }
  if (hadChain) BuildMipChain(levels_, format_);
  if (markNonReadable) readable_ = false;
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  const MipLevel& level = ReadableLevel(0, "encode to PNG");
  // Packed formats are expanded to 8-bit colours here, so the PNG holds the quantised values.
  std::vector<Color32> pixels = level.ToColor32();
  return EncodePng(pixels.data(), level.width, level.height);
}

}  // namespace engine
