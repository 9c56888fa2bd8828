#pragma once
// The common part of 2D textures and render textures: size, format, mip
// levels, sampler settings and the destruction rules.
//
// Textures are always owned through std::shared_ptr (materials, graphics and
// queued draws hold them), and made with the `Create` functions of the
// subclasses. `Destroy` takes effect at the end of the frame in which it is
// called (`GraphicsEndOfFrame`); from then on the texture holds no pixels,
// `IsDestroyed` answers true and every use is reported with a
// `DestroyedTextureError`.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/graphics/TextureFormat.h"

namespace engine {

// Thrown when a destroyed texture is used.
class DestroyedTextureError : public TracedException {
 public:
  using TracedException::TracedException;
};

// One level of a mip chain: bottom row first. RGBA32 texels live in
// `pixels`; the 16-bit formats keep theirs packed in `packed` (the other
// vector stays empty). Get and Set work for every format.
struct MipLevel {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  std::vector<Color32> pixels;
  std::vector<uint16_t> packed;

  bool IsPacked() const { return format != TextureFormat::RGBA32; }
  size_t texelCount() const { return static_cast<size_t>(width) * height; }
  size_t byteSize() const { return texelCount() * BytesPerTexel(format); }

  // Sizes the level and fills it with `fill` (quantised to the format).
  void Allocate(int w, int h, TextureFormat f, Color32 fill);
  // Texel i (row-major, bottom row first) as the colour the format stands for.
  Color32 Get(size_t i) const { return IsPacked() ? UnpackTexel16(packed[i], format) : pixels[i]; }
  Color32 Get(int x, int y) const { return Get(static_cast<size_t>(y) * width + x); }
  // Stores a colour, quantised to the format.
  void Set(size_t i, Color32 c) {
    if (IsPacked())
      packed[i] = PackTexel16(c, format);
    else
      pixels[i] = c;
  }
  void Set(int x, int y, Color32 c) { Set(static_cast<size_t>(y) * width + x, c); }
  // Every texel as 8-bit RGBA.
  std::vector<Color32> ToColor32() const;
  // Texels [first, first + count) as 8-bit RGBA into `out`, and back.
  void Read(size_t first, size_t count, Color32* out) const;
  void Write(size_t first, size_t count, const Color32* in);

  // Direct access to RGBA32 texels.
  Color32& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Color32& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;
  float mipMapBias = 0.0f;

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  // Levels the texture has (1 without a mip chain).
  int mipmapCount() const { return mipCount_; }
  virtual bool isReadable() const { return true; }

  // Marks the texture for destruction at the end of the frame. It stays usable
  // until then. Destroying twice is harmless.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }
  bool IsDestroyPending() const { return destroyPending_; }

  // Pixel storage for samplers and the rasteriser. Empty when the texture
  // holds no pixels (a released render texture).
  const std::vector<MipLevel>& levels() const { return levels_; }
  bool HasPixels() const { return !levels_.empty(); }

  // Rebuilds mip levels 1.. from level 0 with a 2 × 2 box filter.
  static void BuildMipChain(std::vector<MipLevel>& levels, TextureFormat format);
  // Levels of a full chain for a size: 1 + floor(log2(max(w, h))).
  static int FullMipCount(int width, int height);

  // Carries out every destruction requested this frame. GraphicsEndOfFrame
  // calls it.
  static void FinishPendingDestructions();

 protected:
  Texture(int width, int height, TextureFormat format, int mipCount);

  // Throws DestroyedTextureError naming the operation.
  void CheckAlive(const char* operation) const;
  virtual const char* KindName() const = 0;
  // Frees the pixels; render textures also leave the temporary pool.
  virtual void OnDestroyed() { levels_.clear(); }

  void AllocateLevels(Color32 fill);

  int width_;
  int height_;
  TextureFormat format_;
  int mipCount_;
  bool destroyed_ = false;
  bool destroyPending_ = false;
  std::vector<MipLevel> levels_;
};

}  // namespace engine
