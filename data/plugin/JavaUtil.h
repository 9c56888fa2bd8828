#pragma once
// The app's only door to the native plugin: PDF outlines rendered whole or
// tile by tile, WebP images decoded into textures or pixel buffers, render
// textures saved as PNG files, device facts, the splash screen and vibration.
// Every operation is a fixed sequence of plugin calls, made on the main
// thread; every await resumes there.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/plugin/OperationCallback.h"

namespace data {

enum class VibrateType {
  DEFAULT_AMPLITUDE = -1,
  EFFECT_CLICK = 0,
  EFFECT_DOUBLE_CLICK = 1,
  EFFECT_TICK = 2,
  EFFECT_HEAVY_CLICK = 5,
};

// A failed plugin operation; the message is the operation's failure text.
class PluginOperationException : public engine::TracedException {
 public:
  using engine::TracedException::TracedException;
};

// 8-bit RGBA pixels, top row first, that the plugin fills in place.
struct NativePixelArray {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;  // width × height × 4

  NativePixelArray() = default;
  NativePixelArray(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * h * 4) {}
};

// The completion proxy of one plugin operation: the plugin reports
// OnComplete (true) or OnFail (false), from any thread; only the first report
// of a phase counts. Reset starts the next phase.
class EngineJavaOperationCallbackInterface : public plugin::OperationCallback {
 public:
  void OnComplete() override { Report(true); }
  void OnFail() override { Report(false); }
  engine::Task<bool> succeeded() const;
  void Reset();

 private:
  void Report(bool result);
  mutable std::mutex mutex_;
  engine::CompletionSource<bool> _tcs;
};

class JavaUtil {
 public:
  // The material that draws a rendered tile into its place (a plain copy
  // unless the boot configuration sets another).
  static std::shared_ptr<engine::Material> CopyMaterial;

  // --- facts and small calls ---
  static void Init();
  static void HideSplash();
  // `duration` and `type` are not passed on; the strength is the device's.
  static void Vibrate(int duration, VibrateType type);
  static int viberationStrength();
  static std::string GetCarrierNetworkType();
  static std::string GetRegionCodeEx();
  static bool IsOnlinePreinstall();
  static std::string GetVersion();
  static std::string GetGAID();
  static std::string GetLimitAdTrackingEnabled();
  static std::string GetModel();
  static std::string GetLocale();
  static std::string GetBuildID();
  static std::string GetOSVersion();
  static void SetRenderTextureSaveSize(int width, int height);
  // Forgets the tile renderer's prepared document (a picture was closed).
  static void Clear();

  // --- image operations ---
  // A new render texture of width × height holding the decoded file: RGB565
  // when useHalfPrecision, else 8 bits a channel; mip maps only when
  // mipCount > 1. Fails with "Failed to load WebP on java side !" (the
  // texture is destroyed then).
  static engine::Task<std::shared_ptr<engine::RenderTexture>> LoadWebP(std::string fileAddress, int width,
                                                                       int height, bool useHalfPrecision,
                                                                       int mipCount);
  // A new RGBA4444 render texture of width × height holding the page, drawn
  // tile by tile (512-pixel tiles below a width of 1024, else 1024), with its
  // mip levels generated. Fails with "Failed to load pdf on java side !".
  static engine::Task<std::shared_ptr<engine::RenderTexture>> LoadPDF(std::string fileAddress, int width, int height,
                                                                      int mipCount);
  // Fills the array with the decoded file at once, on the calling thread.
  // Writes only when the image is exactly the array's size; a 0 × 0 array gets
  // nothing and succeeds.
  static engine::Task<> FillWebPData(NativePixelArray& nativeArray, std::string fileAddress);
  // Writes the texture as a PNG file, texture row 0 as the file's top row.
  // A save that cannot be made fails the task, naming the file.
  static engine::Task<> SaveRenderTexture(std::shared_ptr<engine::RenderTexture> renderTexture, std::string filePath);

  // The resets between runs that tests need.
  static void ResetForTests();

 private:
  static int viberationStrength_;
};

// Renders windows of one prepared page into tile textures while the canvas
// is zoomed. Prepares again only for a new file or tile size.
class PDFTileRenderer {
 public:
  static PDFTileRenderer& GetInstance();

  // Renders the part of the page scaled to targetResolution that starts at
  // `offset` (page pixel p lands on tile pixel p + offset, both from the top-
  // left corner, y down) into `tileTexture`. Completes once the tile holds the
  // new pixels; fails, naming the file, when the tile cannot be rendered.
  engine::Task<> RenderToTile(std::string fileAddress, engine::Vector2 targetResolution, engine::Vector2 offset,
                              std::shared_ptr<engine::Texture2D> tileTexture, int transferUnitSize);
  void Clear();

  const std::string& fileAddress() const { return _fileAddress; }

 private:
  std::string _fileAddress;
  int _tileWidth = 0;
  int _tileHeight = 0;
  std::shared_ptr<engine::RenderTexture> _transferTexture;
};

}  // namespace data
