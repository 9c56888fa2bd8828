#pragma once
// Loads one image file into a new texture or pixel array that belongs to the
// caller, in the format a load descriptor names: PNG (or JPEG) files, WebP
// and PDF through the native plugin. Keeps nothing between calls. PDF loads,
// whole page or tile, run one at a time because the plugin's renderer holds
// one document at a time.
//
// PNG (or JPEG) files come through the web request queue, from the web or
// from the device (a path or a "file://" address); WebP and PDF addresses are
// file paths.

#include <memory>
#include <string>

#include "data/images/Url.h"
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
  // The address is `url.address()`.
  // A texture the caller keeps (downloaded at priority 5, no repeat, 15 s).
  engine::Task<std::shared_ptr<engine::Texture2D>> RawLoad(const Url& url, PNG format) {
    return LoadPng(url.address(), std::move(format));
  }
  engine::Task<std::shared_ptr<engine::RenderTexture>> RawLoad(const Url& url, WEBP format);
  // Whole page: a new render texture; tile mode: the descriptor's tile texture, filled.
  engine::Task<std::shared_ptr<engine::Texture>> RawLoad(const Url& url, PDF format) {
    return LoadPdf(url.address(), std::move(format));
  }
  // 8-bit RGBA pixels, width × height, top row first.
  engine::Task<std::shared_ptr<NativePixelArray>> RawLoadData(const Url& url, WEBP format) {
    return LoadWebPData(url.address(), std::move(format));
  }
  // Ends when no PDF load is running, looking again every 16 ms.
  engine::Task<> WaitForPDFLoading();

  bool pdfLoading() const { return pdfLoading_; }

 private:
  // Coroutines keep their own copy of the address.
  engine::Task<std::shared_ptr<engine::Texture2D>> LoadPng(std::string url, PNG format);
  engine::Task<std::shared_ptr<engine::Texture>> LoadPdf(std::string url, PDF format);
  engine::Task<std::shared_ptr<NativePixelArray>> LoadWebPData(std::string url, WEBP format);

  bool pdfLoading_ = false;
};

}  // namespace data
