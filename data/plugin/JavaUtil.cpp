/*
 * Turns plugin calls that report through a callback into tasks that can be awaited, and forwards
 * device questions to the plugin singletons. An image operation makes a completion proxy, hands it
 * to a plugin helper and awaits succeeded(); a false result becomes a PluginOperationException.
 * Operations with several steps reuse one proxy and must Reset it before each further step.
 * PDFTileRenderer keeps what the plugin was last prepared for, so that tiles of the same file and
 * size skip the preparation.
 */
#include "data/plugin/JavaUtil.h"

#include <sstream>

#include "platform/engine/Device.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/plugin/PDFRenderHelper.h"
#include "platform/plugin/PDFTileRenderer.h"
#include "platform/plugin/ThumbnailSaveHelper.h"
#include "platform/plugin/UtilFunctions.h"
#include "platform/plugin/WebPLoader.h"

namespace data {

// Made by the first LoadPDF and shared by the later ones.
std::shared_ptr<engine::Material> JavaUtil::CopyMaterial;
// 0 means not worked out yet; no maker maps to 0, so the value can serve as its own flag.
int JavaUtil::viberationStrength_ = 0;

// ---- the completion proxy ----

engine::Task<bool> EngineJavaOperationCallbackInterface::succeeded() const {
  // Gives the task of the current step only. A task taken before a Reset belongs to the earlier
  // source and does not see later reports.
  std::lock_guard lock(mutex_);
  return _tcs.GetTask();
}

// Must come before the proxy is handed to the next step. Otherwise the await would find the
// finished source of the previous step and go on with its old result.
void EngineJavaOperationCallbackInterface::Reset() {
  std::lock_guard lock(mutex_);
  _tcs = engine::CompletionSource<bool>();
}

void EngineJavaOperationCallbackInterface::Report(bool result) {
  engine::CompletionSource<bool> source;
  {
    // The source is picked up under the lock but completed outside it. A waiter resumed from
    // within TrySetResult may call Reset at once, which takes the same mutex and would block if it
    // were still held here.
    std::lock_guard lock(mutex_);
    source = _tcs;
  }
  source.TrySetResult(result);
}

// ---- facts and small calls ----

void JavaUtil::Init() { plugin::ThumbnailSaveHelper::Get().Init(); }

void JavaUtil::HideSplash() { plugin::UtilFunctions::Get().HideSplash(); }

// Both arguments are ignored; the strength depends on the maker of the device alone.
void JavaUtil::Vibrate(int, VibrateType) { plugin::UtilFunctions::Get().Vibrate(viberationStrength()); }

// Works out the strength once and keeps it. "HUAWEI" gives 80, "vivo" 100, a maker in the plugin's
// list 50 and any other 60. Names must match exactly, including case, and the list is consulted
// only for makers not named here.
int JavaUtil::viberationStrength() {
  if (viberationStrength_ != 0) return viberationStrength_;
  const std::string maker = plugin::UtilFunctions::Get().GetManufacturer();
  int strength = 60;
  if (maker == "motorola" || maker == "HUAWEI") {
    strength = 80;
  } else if (maker == "OnePlus" || maker == "OPPO" || maker == "vivo") {
    strength = 100;
  } else {
    std::stringstream names(plugin::UtilFunctions::FiftyStrengthManufacturers());
    for (std::string name; std::getline(names, name, ',');) {
      // Empty parts are skipped, so an empty maker name cannot match a doubled comma in the list
      // and stays at 60.
      if (!name.empty() && name == maker) strength = 50;
    }
  }
  viberationStrength_ = strength;
  return strength;
}

std::string JavaUtil::GetCarrierNetworkType() { return plugin::UtilFunctions::Get().GetCarrierNetworkType(); }
std::string JavaUtil::GetRegionCodeEx() { return plugin::UtilFunctions::Get().GetRegionCodeEx(); }
bool JavaUtil::IsOnlinePreinstall() {
  return plugin::UtilFunctions::Get().IsOnlinePreinstallApp(engine::Device::Get().identifier);
}
std::string JavaUtil::GetVersion() { return plugin::UtilFunctions::Get().GetVersion(); }
std::string JavaUtil::GetGAID() { return plugin::UtilFunctions::Get().GetGAID(); }
std::string JavaUtil::GetLimitAdTrackingEnabled() { return plugin::UtilFunctions::Get().GetLimitAdTrackingEnabled(); }
std::string JavaUtil::GetModel() { return plugin::UtilFunctions::Get().GetModel(); }
std::string JavaUtil::GetLocale() { return plugin::UtilFunctions::Get().GetLocale(); }
std::string JavaUtil::GetBuildID() { return plugin::UtilFunctions::Get().GetBuildID(); }
std::string JavaUtil::GetOSVersion() { return plugin::UtilFunctions::Get().GetOSVersion(); }

void JavaUtil::SetRenderTextureSaveSize(int width, int height) {
  engine::Log("===============" + std::to_string(width) + "," + std::to_string(height));
  plugin::ThumbnailSaveHelper::Get().SetTextureSaveSize(width, height);
}

void JavaUtil::Clear() { PDFTileRenderer::GetInstance().Clear(); }

// Sets the strength back to 0, so the next call asks for the maker again. CopyMaterial is kept.
void JavaUtil::ResetForTests() {
  viberationStrength_ = 0;
  PDFTileRenderer::GetInstance().Clear();
  plugin::PDFRenderHelper::Get().Clear();
  plugin::UtilFunctions::Get().Load();
}

// ---- image operations ----

engine::Task<std::shared_ptr<engine::RenderTexture>> JavaUtil::LoadWebP(std::string fileAddress, int width,
                                                                        int height, bool useHalfPrecision,
                                                                        int mipCount) {
  engine::RenderTextureDescriptor descriptor;
  descriptor.width = width;
  descriptor.height = height;
  // RGB565 takes 2 bytes a pixel in place of 4 but has no alpha: 1024 x 1024 pixels need 2 MB
  // rather than 4 MB.
  descriptor.format = useHalfPrecision ? engine::TextureFormat::RGB565 : engine::TextureFormat::RGBA32;
  descriptor.useMipMap = mipCount > 1;
  descriptor.mipCount = mipCount;
  // The pixels arrive later through the plugin, so the smaller levels are generated once by hand
  // after the upload.
  descriptor.autoGenerateMips = false;
  auto result = engine::RenderTexture::Create(descriptor);
  result->Create();

  auto proxy = std::make_shared<EngineJavaOperationCallbackInterface>();
  plugin::WebPLoader::Get().LoadWebPImage(width, height, fileAddress, result, proxy);
  bool ok = co_await proxy->succeeded();
  if (ok) {
    // Loading and uploading are two reports through one proxy; the upload starts only when the
    // load succeeded.
    proxy->Reset();
    plugin::WebPLoader::Get().Upload(proxy);
    ok = co_await proxy->succeeded();
  }
  if (!ok) {
    // Nobody else holds the texture: free it rather than leave it allocated.
    result->Destroy();
    throw PluginOperationException("Failed to load WebP on java side !");
  }
  if (mipCount > 1) result->GenerateMips();
  co_return result;
}

engine::Task<std::shared_ptr<engine::RenderTexture>> JavaUtil::LoadPDF(std::string fileAddress, int width, int height,
                                                                       int mipCount) {
  // A width of 800 gives tiles of 512 pixels, a width of 1024 or more gives tiles of 1024.
  const int tileSize = width < 1024 ? 512 : 1024;
  engine::RenderTextureDescriptor descriptor;
  descriptor.width = width;
  descriptor.height = height;
  descriptor.format = engine::TextureFormat::ARGB4444;
  descriptor.useMipMap = true;
  descriptor.mipCount = mipCount;
  descriptor.autoGenerateMips = false;
  auto result = engine::RenderTexture::Create(descriptor);
  result->Create();
  // One tile texture serves the whole page, so the full-colour pixels take at most 1024 x 1024 x 4
  // bytes, or 4 MB, whatever the page size.
  auto tile = engine::RenderTexture::Create(tileSize, tileSize, engine::TextureFormat::RGBA32);
  tile->Create();
  if (!CopyMaterial) CopyMaterial = std::make_shared<engine::Material>(engine::shaders::kCopy);

  auto& helper = plugin::PDFRenderHelper::Get();
  auto proxy = std::make_shared<EngineJavaOperationCallbackInterface>();
  // Failures are noted here and not thrown at once, so that the clean-up after the loop runs on
  // both ways out.
  const char* failure = nullptr;
  helper.InitRenderTask(fileAddress, width, height, tileSize, tile, proxy);
  if (!co_await proxy->succeeded()) {
    failure = "Failed to call java init method !";
  } else {
    while (!helper.TaskFinished()) {
      // Read before the tile is requested, so the draw below uses this tile's position even if the
      // helper moves on during the two steps.
      const int offsetX = helper.OffsetX();
      const int offsetY = helper.OffsetY();
      proxy->Reset();
      helper.RenderNextTile(proxy);
      if (!co_await proxy->succeeded()) {
        failure = "Failed to call java render method !";
        break;
      }
      proxy->Reset();
      helper.UploadTile(proxy);
      if (!co_await proxy->succeeded()) {
        failure = "Failed to call native method !";
        break;
      }
      // Nothing is awaited between the pushes and the pops, so no other code can run on this
      // thread with this target or matrix still set.
      engine::Graphics::PushRenderTarget(result);
      engine::Graphics::PushMatrix();
      // Makes one unit one pixel of the page: a 512 tile at offset 512 covers x from 512 to 1024.
      engine::Graphics::LoadPixelMatrix(0, static_cast<float>(width), 0, static_cast<float>(height));
      engine::Graphics::DrawTexture(engine::Rect(static_cast<float>(offsetX), static_cast<float>(offsetY),
                                                 static_cast<float>(tileSize), static_cast<float>(tileSize)),
                                    tile, CopyMaterial.get());
      engine::Graphics::PopMatrix();
      engine::Graphics::PopRenderTarget();
      // The next tile reuses the tile texture: this draw must be done first.
      engine::Graphics::Flush();
    }
  }
  // The helper was given the tile texture, so it is cleared before that texture is released.
  helper.Clear();
  tile->Release();
  tile->Destroy();
  if (failure) {
    engine::LogError(failure);
    result->Destroy();
    throw PluginOperationException("Failed to load pdf on java side !");
  }
  // Waits until all tiles are drawn, because the smaller levels are derived from the complete
  // page.
  result->GenerateMips();
  co_return result;
}

// Not a coroutine: the array is filled before the call returns, so the reference is not kept in a
// suspended frame. A failure travels in the returned task and surfaces when the caller awaits it.
engine::Task<> JavaUtil::FillWebPData(NativePixelArray& nativeArray, std::string fileAddress) {
  std::string error;
  if (!plugin::FillWebPBytes(nativeArray.bytes, nativeArray.width, nativeArray.height, fileAddress, &error)) {
    engine::LogWarning("[webp] " + error);
    return engine::Task<>::FromException(
        std::make_exception_ptr(PluginOperationException("Failed to load WebP on java side !")));
  }
  return engine::CompletedTask();
}

engine::Task<> JavaUtil::SaveRenderTexture(std::shared_ptr<engine::RenderTexture> renderTexture, std::string filePath) {
  engine::Logger::Get().Log(engine::LogType::Assert, "<color=#21FF00>[SaveRenderTexture] " + filePath + "</color>");
  auto proxy = std::make_shared<EngineJavaOperationCallbackInterface>();
  auto& saver = plugin::ThumbnailSaveHelper::Get();
  // Registers the texture, path and proxy first; ExecuteTextureSave then starts the work they
  // describe. `filePath` is not moved, as the error messages below still need it.
  saver.SaveTexture(std::move(renderTexture), filePath, proxy);
  saver.ExecuteTextureSave();
  if (!co_await proxy->succeeded()) {
    engine::LogError("Failed to save texture to " + filePath);
    throw PluginOperationException("Failed to save texture to " + filePath);
  }
}

// ---- the tile renderer ----

PDFTileRenderer& PDFTileRenderer::GetInstance() {
  static PDFTileRenderer instance;
  return instance;
}

engine::Task<> PDFTileRenderer::RenderToTile(std::string fileAddress, engine::Vector2 targetResolution,
                                             engine::Vector2 offset, std::shared_ptr<engine::Texture2D> tileTexture,
                                             int transferUnitSize) {
  if (!tileTexture) throw PluginOperationException("No tile texture to render " + fileAddress + " into");
  auto& plugin = plugin::PDFTileRenderer::Get();
  // The plugin is prepared again only when the file or the tile size changes, so moving across one
  // page costs no new preparation. Clear empties these fields, which is why they are set after it.
  if (_fileAddress != fileAddress || _tileWidth != tileTexture->width() || _tileHeight != tileTexture->height()) {
    Clear();
    _fileAddress = fileAddress;
    _tileWidth = tileTexture->width();
    _tileHeight = tileTexture->height();
    plugin.Prepare(_fileAddress, _tileWidth, _tileHeight, transferUnitSize);
  }
  // The transfer texture is a square kept between calls and replaced only when the unit size
  // changes.
  if (!_transferTexture || _transferTexture->width() != transferUnitSize) {
    if (_transferTexture) {
      _transferTexture->Release();
      _transferTexture->Destroy();
    }
    engine::RenderTextureDescriptor descriptor;
    descriptor.width = transferUnitSize;
    descriptor.height = transferUnitSize;
    _transferTexture = engine::RenderTexture::Create(descriptor);
    _transferTexture->Create();
    plugin.SetTransferUnitTextureID(_transferTexture);
  }
  plugin.SetTransferUnitTextureID(tileTexture);
  auto proxy = std::make_shared<EngineJavaOperationCallbackInterface>();
  plugin.RenderTile(static_cast<int>(targetResolution.x), static_cast<int>(targetResolution.y),
                    static_cast<int>(offset.x), static_cast<int>(offset.y), proxy);
  const bool rendered = co_await proxy->succeeded();
  // UploadTile runs only after a successful render; either failure gives the same exception.
  if (!rendered || !plugin.UploadTile()) throw PluginOperationException("Failed to render a tile of " + fileAddress);
}

// Forgetting the file makes the next RenderToTile prepare the plugin again. The transfer texture
// is kept, as it depends on the unit size and not on the file.
void PDFTileRenderer::Clear() {
  _fileAddress.clear();
  _tileWidth = 0;
  _tileHeight = 0;
  plugin::PDFTileRenderer::Get().Clear();
}

}  // namespace data
