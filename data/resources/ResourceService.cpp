#include "data/resources/ResourceService.h"

#include <fstream>

#include "data/plugin/JavaUtil.h"

namespace data {

ResourceService::ResourceService() : pngSource(&ResourceService::ReadLocalFile) {}

engine::Task<std::optional<std::vector<uint8_t>>> ResourceService::ReadLocalFile(const std::string& address) {
  std::string path = address;
  if (path.rfind("file://", 0) == 0) {
    path = path.substr(7);
  } else if (path.find("://") != std::string::npos) {
    engine::LogWarning("No reader for " + address);
    return engine::FromResult(std::optional<std::vector<uint8_t>>());
  }
  return engine::RunOnWorker([path]() -> std::optional<std::vector<uint8_t>> {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad()) return std::nullopt;
    return bytes;
  });
}

engine::Task<std::shared_ptr<engine::Texture2D>> ResourceService::RawLoad(std::string url, PNG format) {
  auto bytes = co_await pngSource(url);
  if (!bytes || bytes->empty()) throw ResourceLoadException(url, format.ClassName(), "Texture2D");
  auto texture = engine::Texture2D::Create(2, 2);
  if (!texture->LoadImage(*bytes, format.nonReadable && !format.makeMipmappedCopy)) {
    texture->Destroy();
    throw ResourceLoadException(url, format.ClassName(), "Texture2D");
  }
  if (format.makeMipmappedCopy) {
    auto copy = engine::Texture2D::Create(texture->width(), texture->height(), texture->format(), true);
    copy->LoadImage(*bytes, format.nonReadable);
    copy->Apply(true, format.nonReadable);
    texture->Destroy();
    co_return copy;
  }
  co_return texture;
}

engine::Task<std::shared_ptr<engine::RenderTexture>> ResourceService::RawLoad(std::string url, WEBP format) {
  co_return co_await JavaUtil::LoadWebP(url, format.width, format.height, format.useHalfPrecision, format.mipCount);
}

engine::Task<std::shared_ptr<NativePixelArray>> ResourceService::RawLoadData(std::string url, WEBP format) {
  auto pixels = std::make_shared<NativePixelArray>(std::max(format.width, 0), std::max(format.height, 0));
  // On failure the array goes with this frame: nothing else holds it.
  co_await JavaUtil::FillWebPData(*pixels, url);
  co_return pixels;
}

engine::Task<> ResourceService::WaitForPDFLoading() {
  while (pdfLoading_) co_await engine::Delay(16);
}

engine::Task<std::shared_ptr<engine::Texture>> ResourceService::RawLoad(std::string url, PDF format) {
  co_await WaitForPDFLoading();
  pdfLoading_ = true;
  std::shared_ptr<engine::Texture> result;
  std::exception_ptr failure;
  try {
    if (!format.tileTexture) {
      result = co_await JavaUtil::LoadPDF(url, format.width, format.height, format.mipCount);
    } else {
      auto tile = std::dynamic_pointer_cast<engine::Texture2D>(format.tileTexture);
      if (!tile) throw PluginOperationException("The tile texture of " + url + " is not a plain 2D texture");
      co_await PDFTileRenderer::GetInstance().RenderToTile(
          url, engine::Vector2(static_cast<float>(format.width), static_cast<float>(format.height)), format.offset,
          tile, format.transferUnitSize);
      result = tile;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  pdfLoading_ = false;
  if (failure) {
    engine::LogException(failure);
    throw ResourceLoadException(url, format.ClassName(), "Texture2D");
  }
  co_return result;
}

}  // namespace data
