#pragma once
// The plugin's WebP decoder (libwebp): straight into a texture in two
// halves (decode on a worker, then upload), or into a pixel buffer at once.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/graphics/Texture.h"
#include "platform/plugin/OperationCallback.h"

namespace plugin {

struct DecodedWebP {
  int width = 0;
  int height = 0;
  std::vector<engine::Color32> pixels;  // top row first
};

// Nothing, with the reason in `error`, for a missing, damaged or oversized file.
std::optional<DecodedWebP> DecodeWebPFile(const std::string& path, std::string* error);

// Decodes the file into `bytes` (8-bit RGBA, top row first). Writes only when
// the image is exactly `width` × `height` and `bytes` holds exactly that many
// pixels; a 0 × 0 buffer gets nothing and succeeds. False, with the reason in
// `error`, otherwise; then nothing was written.
bool FillWebPBytes(std::span<uint8_t> bytes, int width, int height, const std::string& fileAddress,
                   std::string* error);

class WebPLoader {
 public:
  static WebPLoader& Get();

  // Decodes on a worker (an image of another size is scaled to `width` ×
  // `height` with nearest sampling, and a warning), then reports.
  void LoadWebPImage(int width, int height, const std::string& fileAddress, std::shared_ptr<engine::Texture> target,
                     std::shared_ptr<OperationCallback> callback);
  // The render-thread half of the load that reported on `callback`: writes the
  // pixels into its texture and reports again.
  void Upload(const std::shared_ptr<OperationCallback>& callback);

 private:
  struct Job {
    std::shared_ptr<engine::Texture> target;
    int width = 0, height = 0;
    std::shared_ptr<std::vector<engine::Color32>> pixels;
  };
  std::mutex mutex_;
  std::map<OperationCallback*, Job> jobs_;
};

}  // namespace plugin
