/*
 * Allocates and frees the pixels of render textures, and lends out temporary ones from a
 * process-wide pool. Pixels appear in `levels_` on the first Create or DrawingPixels and go
 * through FreePixels, which runs the queued draws first. GetTemporary marks a pool entry as taken,
 * Release marks it idle again, and AgeTemporaryPool drops entries that stay idle. The pool has no
 * lock, so its callers must not overlap.
 */
#include "platform/engine/graphics/RenderTexture.h"

#include <algorithm>

#include "platform/engine/graphics/Rasterizer.h"

namespace engine {

namespace {

struct PoolEntry {
  std::shared_ptr<RenderTexture> texture;
  bool inUse = false;
  int idleFrames = 0;
};

std::vector<PoolEntry>& Pool() {
  static std::vector<PoolEntry> pool;
  return pool;
}

}  // namespace

// A count of 0 also means the full chain. If that chain has 9 levels, a request for 4 gives 4,
// while 0, -1 or 12 gives 9.
int RenderTexture::MipCountFor(const RenderTextureDescriptor& d) {
  if (!d.useMipMap) return 1;
  int full = FullMipCount(d.width, d.height);
  if (d.mipCount <= 0 || d.mipCount > full) return full;
  return d.mipCount;
}

RenderTexture::RenderTexture(Key, const RenderTextureDescriptor& descriptor)
    : Texture(descriptor.width, descriptor.height, descriptor.format, MipCountFor(descriptor)),
      descriptor_(descriptor) {}

RenderTexture::~RenderTexture() = default;

std::shared_ptr<RenderTexture> RenderTexture::Create(const RenderTextureDescriptor& descriptor) {
  return std::make_shared<RenderTexture>(Key{}, descriptor);
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, TextureFormat format) {
  RenderTextureDescriptor d;
  d.width = width;
  d.height = height;
  d.format = format;
  return Create(d);
}

bool RenderTexture::Create() {
  if (destroyed_) {
    LogError("render texture \"" + name + "\" was destroyed; cannot create it");
    return false;
  }
  // Existing pixels are left alone, so calling this on a created texture does not clear it.
  if (!HasPixels()) AllocateLevels(Color32{0, 0, 0, 0});
  return true;
}

void RenderTexture::FreePixels() {
  // The whole queue runs, not just draws into this texture, because a draw into another target may
  // still sample these pixels.
  Rasterizer::FlushIfAlive();
  levels_.clear();
  levels_.shrink_to_fit();
}

void RenderTexture::Release() {
  if (temporary_) {
    for (auto& entry : Pool())
      if (entry.texture.get() == this) {
        // Only the entry changes: the pixels stay allocated for the next borrower.
        entry.inUse = false;
        entry.idleFrames = 0;
        return;
      }
  }
  if (destroyed_) return;
  FreePixels();
}

void RenderTexture::GenerateMips() {
  TargetPixels("generate mips");
  // TargetPixels ran the queue only if it drew into this texture. Draws into other targets may
  // sample the old mips, so they run before the rebuild.
  Rasterizer::FlushIfAlive();
  if (mipCount_ > 1) BuildMipChain(levels_, format_);
}

MipLevel& RenderTexture::TargetPixels(const char* operation) {
  CheckAlive(operation);
  Rasterizer::FlushIfDrawingInto(*this);
  return DrawingPixels(operation);
}

MipLevel& RenderTexture::DrawingPixels(const char* operation) {
  CheckAlive(operation);
  if (!HasPixels()) AllocateLevels(Color32{0, 0, 0, 0});
  return levels_[0];
}

void RenderTexture::OnDestroyed() {
  if (temporary_) {
    auto& pool = Pool();
    // This drops the pool's reference, so another owner must keep the object alive while this
    // runs.
    std::erase_if(pool, [this](const PoolEntry& e) { return e.texture.get() == this; });
    temporary_ = false;
  }
  levels_.clear();
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, TextureFormat format) {
  for (auto& entry : Pool()) {
    auto& t = *entry.texture;
    // Size and format must match exactly, and a texture already waiting to be destroyed is not
    // lent again.
    if (!entry.inUse && !t.IsDestroyPending() && t.width() == width && t.height() == height &&
        t.format() == format) {
      entry.inUse = true;
      entry.idleFrames = 0;
      // A borrower sees the default sampler settings, whatever the last one set.
      t.filterMode = FilterMode::Bilinear;
      t.wrapMode = TextureWrapMode::Clamp;
      t.mipMapBias = 0;
      t.Create();
      return entry.texture;
    }
  }
  auto texture = Create(width, height, format);
  texture->name = "Temporary " + std::to_string(width) + "x" + std::to_string(height);
  // From here on Release returns the texture to the pool instead of freeing its pixels.
  texture->temporary_ = true;
  texture->Create();
  Pool().push_back({texture, true, 0});
  return texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return;
  if (!texture->temporary_) {
    LogError("render texture \"" + texture->name + "\" is not a temporary texture; use Release");
    return;
  }
  texture->Release();
}

void RenderTexture::AgeTemporaryPool() {
  auto& pool = Pool();
  bool any = false;
  // The short circuit ages idle entries only. One released at 0 reaches 15 on the fifteenth call
  // and is dropped then.
  for (auto& entry : pool)
    if (!entry.inUse && ++entry.idleFrames >= kTemporaryIdleFrames) any = true;
  if (!any) return;
  Rasterizer::FlushIfAlive();
  std::erase_if(pool, [](PoolEntry& e) {
    if (e.inUse || e.idleFrames < kTemporaryIdleFrames) return false;
    // Someone may still hold the texture after the pool lets go, so it becomes an ordinary one
    // whose Release frees pixels.
    e.texture->temporary_ = false;
    e.texture->FreePixels();
    return true;
  });
}

int RenderTexture::TemporaryPoolSize() { return static_cast<int>(Pool().size()); }

}  // namespace engine
