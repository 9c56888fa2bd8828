#pragma once
// Loads one image file into a new texture or pixel array that belongs to the
// caller, in the format a load descriptor names: PNG (or JPEG) files, WebP
// and PDF through the native plugin. Keeps nothing between calls. PDF loads,
// whole page or tile, run one at a time because the plugin's renderer holds
// one document at a time.
//
// Addresses are file paths or "file://" addresses. Image bytes come from
// `pngSource`; by default it reads local files, and the start-up can route it
// through the web request service for web addresses.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/plugin/JavaUtil.h"
#include "data/resources/ResourceLoadDescriptor.h"
#include "core/BaseService.h"
#include "core/placeholders/Services.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Texture2D.h"

namespace data {

class ResourceService : public core::ResourceService {
 public:
  // The bytes at an address, or nothing when it cannot be read.
  using ByteSource = std::function<engine::Task<std::optional<std::vector<uint8_t>>>(const std::string& address)>;

  ResourceService();

  engine::Task<std::shared_ptr<engine::Texture2D>> RawLoad(std::string url, PNG format);
  engine::Task<std::shared_ptr<engine::RenderTexture>> RawLoad(std::string url, WEBP format);
  // Whole page: a new render texture; tile mode: the descriptor's tile texture, filled.
  engine::Task<std::shared_ptr<engine::Texture>> RawLoad(std::string url, PDF format);
  // 8-bit RGBA pixels, width × height, top row first.
  engine::Task<std::shared_ptr<NativePixelArray>> RawLoadData(std::string url, WEBP format);
  // Ends when no PDF load is running, looking again every 16 ms.
  engine::Task<> WaitForPDFLoading();

  bool pdfLoading() const { return pdfLoading_; }

  ByteSource pngSource;
  // Reads a plain path or a "file://" address on a worker.
  static engine::Task<std::optional<std::vector<uint8_t>>> ReadLocalFile(const std::string& address);

 private:
  bool pdfLoading_ = false;
};

}  // namespace data
