#pragma once
// A 2D texture whose pixels the app sets or decodes: images from files and
// the network, pixel arrays, copies of render textures. Row 0 is the bottom
// row; `LoadImage` puts a file's top row at the top, so decoded images draw
// upright with y up.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/graphics/Texture.h"

namespace engine {

class Texture2D : public Texture {
  struct Key {};

 public:
  Texture2D(Key, int width, int height, TextureFormat format, bool mipChain, bool linear);

  // A texture filled with transparent black. `mipChain` gives it the full chain.
  static std::shared_ptr<Texture2D> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                           bool mipChain = false, bool linear = false);

  bool isReadable() const override { return readable_; }
  // Recorded only; bytes are stored unchanged.
  bool linear() const { return linear_; }

  // Pixel access; row 0 is the bottom row. Colours are quantised to the
  // texture's format. Reading or writing a non-readable texture throws.
  void SetPixel(int x, int y, Color color, int mipLevel = 0);
  Color GetPixel(int x, int y, int mipLevel = 0) const;
  void SetPixels32(std::span<const Color32> pixels, int mipLevel = 0);
  std::vector<Color32> GetPixels32(int mipLevel = 0) const;

  // Rebuilds the mip chain from level 0 when asked, and optionally drops
  // readability (the pixels stay available to drawing).
  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);

  // Decodes PNG or JPEG bytes, recognised by their content whatever a file
  // name says. On success the texture takes the image's size, becomes RGBA32
  // and keeps (and rebuilds) its mip chain if it had one. On failure it logs
  // why, returns false and keeps its pixels.
  bool LoadImage(std::span<const uint8_t> bytes, bool markNonReadable = false);

  // PNG bytes of level 0, texture row 0 as the file's first row (see
  // ImageCodec.h for why saving does not reverse rows).
  std::vector<uint8_t> EncodeToPNG() const;

 protected:
  const char* KindName() const override { return "texture"; }

 private:
  MipLevel& WritableLevel(int mipLevel, const char* operation);
  const MipLevel& ReadableLevel(int mipLevel, const char* operation) const;

  bool readable_ = true;
  bool linear_ = false;
};

}  // namespace engine
