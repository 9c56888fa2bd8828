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

// One level of a mip chain: bottom row first.
struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;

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
