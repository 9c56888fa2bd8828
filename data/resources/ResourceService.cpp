/*
 * Turns a file address and a load descriptor into a texture or pixel array that the caller awaits.
 * PNG loads go through the web request queue, while WebP and PDF loads go to the native plugin.
 * Failures found in PNG and PDF loads reach the caller as ResourceLoadException; WebP failures
 * pass through unchanged. PDF loads share pdfLoading_, which makes a later one wait for the
 * running one.
 */
#include "data/resources/ResourceService.h"

#include "core/Framework.h"
#include "data/plugin/JavaUtil.h"
#include "net/web/EngineHttpRequest.h"
#include "net/web/WebRequestService.h"
#include "platform/engine/Log.h"

namespace data {

engine::Task<std::shared_ptr<engine::Texture2D>> ResourceService::LoadPng(std::string url, PNG format) {
  auto* web = core::Framework::GetService<net::WebRequestService>();
  if (!web) {
    engine::LogError("There is no web request queue to load " + url);
    throw ResourceLoadException(url, format.ClassName(), "Texture2D");
  }
  auto request = web->BuildRequest<net::EngineHttpRequestTexture>(5);
  request->retryCount = 0;
  request->timeout = 15;
  request->nonReadable = format.nonReadable;
  request->url = url;
  auto running = request->Run();
  co_await running;
  if (!request->succeeded() || !request->texture()) {
    request->Dispose();
    throw ResourceLoadException(url, format.ClassName(), "Texture2D");
  }
  if (format.makeMipmappedCopy) {
    auto downloaded = request->texture();
    // Only the size and format come from the downloaded texture. The pixels are decoded again from
    // the request's bytes, so Dispose() has to wait until LoadImage() is done.
    auto copy = engine::Texture2D::Create(downloaded->width(), downloaded->height(), downloaded->format(), true);
    const bool decoded = copy->LoadImage(*request->data(), format.nonReadable);
    request->Dispose();  // destroys the downloaded texture
    if (!decoded) {
      copy->Destroy();
      throw ResourceLoadException(url, format.ClassName(), "Texture2D");
    }
    copy->Apply(true, format.nonReadable);
    co_return copy;
  }
  // The caller keeps the downloaded texture: taken out of the request, it
  // outlives the request's release.
  auto texture = request->TakeTexture();
  request->Dispose();
  co_return texture;
}

engine::Task<std::shared_ptr<engine::RenderTexture>> ResourceService::RawLoad(const Url& url, WEBP format) {
  return JavaUtil::LoadWebP(url.address(), format.width, format.height, format.useHalfPrecision, format.mipCount);
}

engine::Task<std::shared_ptr<NativePixelArray>> ResourceService::LoadWebPData(std::string url, WEBP format) {
  // Negative sizes count as 0, so -1 × 4 gives a 0 × 4 array.
  auto pixels = std::make_shared<NativePixelArray>(std::max(format.width, 0), std::max(format.height, 0));
  // On failure the array goes with this frame: nothing else holds it.
  co_await JavaUtil::FillWebPData(*pixels, url);
  co_return pixels;
}

engine::Task<> ResourceService::WaitForPDFLoading() {
  while (pdfLoading_) co_await engine::Delay(16);
}

engine::Task<std::shared_ptr<engine::Texture>> ResourceService::LoadPdf(std::string url, PDF format) {
  co_await WaitForPDFLoading();
  // Raised before the plugin is called, so a load that starts while this one is suspended stays in
  // WaitForPDFLoading().
  pdfLoading_ = true;
  std::shared_ptr<engine::Texture> result;
  std::exception_ptr failure;
  try {
    if (!format.tileTexture) {
      result = co_await JavaUtil::LoadPDF(url, format.width, format.height, format.mipCount);
    } else {
      auto tile = std::dynamic_pointer_cast<engine::Texture2D>(format.tileTexture);
      // Thrown inside the try, so this case also lowers the flag and reaches the caller as
      // ResourceLoadException.
      if (!tile) throw PluginOperationException("The tile texture of " + url + " is not a plain 2D texture");
      co_await PDFTileRenderer::GetInstance().RenderToTile(
          url, engine::Vector2(static_cast<float>(format.width), static_cast<float>(format.height)), format.offset,
          tile, format.transferUnitSize);
      result = tile;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Reached on success and failure alike; if a failure skipped it, later PDF loads would wait
  // forever.
  pdfLoading_ = false;
  if (failure) {
    // The cause is kept only in the log, since the exception thrown next carries just the address,
    // descriptor class and result kind.
    engine::LogException(failure);
    throw ResourceLoadException(url, format.ClassName(), "Texture2D");
  }
  co_return result;
}

}  // namespace data
