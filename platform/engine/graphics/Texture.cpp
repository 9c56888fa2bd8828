/*
 * Pixel storage shared by the texture kinds is sized, filled, reduced to mip levels and finally
 * released here. AllocateLevels gives each level its size, and BuildMipChain relies on those sizes
 * when it derives every level from the one before. Destruction has two steps: Destroy only queues
 * the texture, and FinishPendingDestructions later drops the pixels, after queued drawing has been
 * flushed.
 */
#include "platform/engine/graphics/Texture.h"

#include <algorithm>

#include "platform/engine/graphics/Rasterizer.h"

namespace engine {

namespace {
// Textures whose Destroy was called this frame. Holding them here keeps them
// valid until the end of the frame even if every other owner lets go.
std::vector<std::shared_ptr<Texture>>& PendingDestructions() {
  static std::vector<std::shared_ptr<Texture>> pending;
  return pending;
}
}  // namespace

Texture::Texture(int width, int height, TextureFormat format, int mipCount)
    : width_(width), height_(height), format_(format), mipCount_(mipCount) {
  if (width <= 0 || height <= 0)
    throw TracedException("texture size must be positive, got " + std::to_string(width) + " x " +
                          std::to_string(height));
  if (width > 16384 || height > 16384)
    throw TracedException("texture size " + std::to_string(width) + " x " + std::to_string(height) +
                          " exceeds the limit of 16384");
}

Texture::~Texture() = default;

// The longer side decides: 300 x 200 halves 300 through 150, 75, 37, 18, 9, 4 and 2 to 1, which
// makes 9 levels.
int Texture::FullMipCount(int width, int height) {
  int n = 1;
  int side = std::max(width, height);
  while (side > 1) {
    side >>= 1;
    ++n;
  }
  return n;
}

void MipLevel::Allocate(int w, int h, TextureFormat f, Color32 fill) {
  width = w;
  height = h;
  format = f;
  // Exactly one of the two vectors holds texels; the other is emptied so a level that changes
  // format keeps no stale ones.
  if (IsPacked()) {
    pixels = {};
    packed.assign(texelCount(), PackTexel16(fill, format));
  } else {
    packed = {};
    pixels.assign(texelCount(), fill);
  }
}

std::vector<Color32> MipLevel::ToColor32() const {
  if (!IsPacked()) return pixels;
  std::vector<Color32> out(texelCount());
  Read(0, out.size(), out.data());
  return out;
}

void MipLevel::Read(size_t first, size_t count, Color32* out) const {
  if (!IsPacked()) {
    std::copy_n(pixels.data() + first, count, out);
    return;
  }
  for (size_t i = 0; i < count; ++i) out[i] = UnpackTexel16(packed[first + i], format);
}

// The range is not checked here, so callers must keep first + count within texelCount().
void MipLevel::Write(size_t first, size_t count, const Color32* in) {
  if (!IsPacked()) {
    std::copy_n(in, count, pixels.data() + first);
    return;
  }
  for (size_t i = 0; i < count; ++i) packed[first + i] = PackTexel16(in[i], format);
}

void Texture::AllocateLevels(Color32 fill) {
  fill = QuantiseToFormat(fill, format_);
  levels_.clear();
  levels_.resize(mipCount_);
  int w = width_, h = height_;
  for (auto& level : levels_) {
    level.Allocate(w, h, format_, fill);
    // Each side halves separately and stops at 1, so 5 x 3 is followed by 2 x 1 and then 1 x 1.
    w = std::max(1, w / 2);
    h = std::max(1, h / 2);
  }
}

void Texture::BuildMipChain(std::vector<MipLevel>& levels, TextureFormat format) {
  // Levels must be built in ascending order, as each reads the finished, already quantised level
  // before it.
  for (size_t i = 1; i < levels.size(); ++i) {
    const MipLevel& src = levels[i - 1];
    MipLevel& dst = levels[i];
    for (int y = 0; y < dst.height; ++y) {
      // Odd sizes: the last source row or column is used twice.
      int y0 = std::min(2 * y, src.height - 1), y1 = std::min(2 * y + 1, src.height - 1);
      for (int x = 0; x < dst.width; ++x) {
        // With sizes from AllocateLevels the clamp takes effect once a side is down to 1: a 4 x 1
        // level reads row 0 twice.
        int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
        const Color32 a = src.Get(x0, y0), b = src.Get(x1, y0), c = src.Get(x0, y1), d = src.Get(x1, y1);
        // Adding 2 before dividing rounds to nearest: channel values 0, 0, 1 and 1 give (2 + 2) /
        // 4 = 1.
        Color32 out{static_cast<uint8_t>((a.r + b.r + c.r + d.r + 2) / 4),
                    static_cast<uint8_t>((a.g + b.g + c.g + d.g + 2) / 4),
                    static_cast<uint8_t>((a.b + b.b + c.b + d.b + 2) / 4),
                    static_cast<uint8_t>((a.a + b.a + c.a + d.a + 2) / 4)};
        dst.Set(x, y, QuantiseToFormat(out, format));
      }
    }
  }
}

void Texture::CheckAlive(const char* operation) const {
  // Only destroyed_ is tested, so a texture whose destruction is still pending passes.
  if (destroyed_)
    throw DestroyedTextureError(std::string(KindName()) + " \"" + name + "\" was destroyed; cannot " + operation);
}

void Texture::Destroy() {
  if (destroyed_ || destroyPending_) return;
  destroyPending_ = true;
  // The queue shares ownership, which requires that the texture is already held by a shared_ptr.
  PendingDestructions().push_back(shared_from_this());
}

void Texture::FinishPendingDestructions() {
  // Taking the list first means a Destroy called from OnDestroyed joins the next batch instead of
  // changing the vector being walked.
  auto pending = std::move(PendingDestructions());
  PendingDestructions().clear();
  if (pending.empty()) return;
  // Queued draws may still read or write these textures.
  Rasterizer::FlushIfAlive();
  for (auto& texture : pending) {
    // OnDestroyed runs while the levels and the old flags are still in place, so an override can
    // still look at them.
    texture->OnDestroyed();
    texture->levels_.clear();
    texture->levels_.shrink_to_fit();
    texture->destroyed_ = true;
    texture->destroyPending_ = false;
  }
}

}  // namespace engine
