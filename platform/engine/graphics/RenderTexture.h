#pragma once
// A texture the rasteriser draws into: atlas and work textures, highlight
// patterns, thumbnails, the screen's frame buffer.
//
// Pixels exist only while the texture is created: `Create` makes them (cleared
// to transparent black), `Release` frees them and the object can be created
// again. Drawing into or sampling a released texture creates it first.
// `Release` of a temporary texture gives it back to the pool instead.
// `Destroy` (end of frame) also releases it.

#include <memory>
#include <vector>

#include "platform/engine/graphics/Texture.h"

namespace engine {

enum class RenderTextureReadWrite { Linear, sRGB };

struct RenderTextureDescriptor {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA32;
  int depthBufferBits = 0;  // recorded only: the rasteriser has no depth buffer
  RenderTextureReadWrite readWrite = RenderTextureReadWrite::Linear;  // recorded only
  bool useMipMap = false;
  // Levels when useMipMap is set; -1 or anything above the full chain means the full chain.
  int mipCount = -1;
  bool autoGenerateMips = false;  // recorded only; mips come from GenerateMips
};

class RenderTexture : public Texture {
  struct Key {};

 public:
  RenderTexture(Key, const RenderTextureDescriptor& descriptor);
  ~RenderTexture() override;

  static std::shared_ptr<RenderTexture> Create(const RenderTextureDescriptor& descriptor);
  static std::shared_ptr<RenderTexture> Create(int width, int height,
                                               TextureFormat format = TextureFormat::RGBA32);

  const RenderTextureDescriptor& descriptor() const { return descriptor_; }
  bool useMipMap() const { return descriptor_.useMipMap; }
  bool isTemporary() const { return temporary_; }

  // Makes the pixels (cleared to transparent black) if they do not exist yet.
  // Returns false only for a destroyed texture, which it also reports.
  bool Create();
  bool IsCreated() const { return HasPixels(); }
  // Frees the pixels, or gives a temporary texture back to the pool.
  void Release();
  // Rebuilds mip levels 1.. from level 0 with a 2 × 2 box filter.
  void GenerateMips();

  // Temporary textures: a pooled texture of this size and format, its pixels
  // as the last user left them. Give it back with ReleaseTemporary (or Release).
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height,
                                                     TextureFormat format = TextureFormat::RGBA32);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Pooled textures nobody has taken for this many frames are freed.
  static constexpr int kTemporaryIdleFrames = 15;
  // Called at the end of every frame by GraphicsEndOfFrame.
  static void AgeTemporaryPool();
  static int TemporaryPoolSize();

  // The pixels of level 0, created on demand, for code that writes them
  // directly (uploads): draws queued into this texture run first, so they
  // cannot land on top later. Throws DestroyedTextureError for a destroyed
  // texture.
  MipLevel& TargetPixels(const char* operation);

 protected:
  const char* KindName() const override { return "render texture"; }
  void OnDestroyed() override;

 private:
  friend class Rasterizer;
  // For the rasteriser: level 0, created on demand, queued draws left queued.
  MipLevel& DrawingPixels(const char* operation);

  static int MipCountFor(const RenderTextureDescriptor& d);
  void FreePixels();

  RenderTextureDescriptor descriptor_;
  bool temporary_ = false;
};

}  // namespace engine
