#pragma once
// The start-up's and the utilities' door to the native plugin bridge. The
// bridge lives above the core, so it installs its calls here (`bridge`);
// until it does, each call does the least: device facts from the engine
// layer, the rest recorded.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/Device.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/RenderTexture.h"

namespace core {

class JavaUtil {
 public:
  // The bridge's own calls; one left empty keeps the stand-in's answer.
  struct Bridge {
    std::function<void()> init;
    std::function<void()> hideSplash;
    std::function<std::string()> getVersion;
    std::function<std::string()> getRegionCodeEx;
    std::function<std::string()> getCarrierNetworkType;
    std::function<void(std::shared_ptr<engine::Material>)> setCopyMaterial;
    std::function<void(int, int)> setRenderTextureSaveSize;
    std::function<engine::Task<>(std::shared_ptr<engine::RenderTexture>, std::string)> saveRenderTexture;
  };
  static inline Bridge bridge;

  static void Init() {
    initialised = true;
    if (bridge.init) bridge.init();
  }
  static void HideSplash() {
    splashHidden = true;
    if (bridge.hideSplash) bridge.hideSplash();
  }
  static std::string GetVersion() { return bridge.getVersion ? bridge.getVersion() : engine::Device::Get().version; }
  // No plugin: no region of its own, so callers fall back to the language.
  static std::string GetRegionCodeEx() { return bridge.getRegionCodeEx ? bridge.getRegionCodeEx() : ""; }
  static std::string GetCarrierNetworkType() {
    return bridge.getCarrierNetworkType ? bridge.getCarrierNetworkType() : "mobile";
  }
  // The material that draws a rendered tile into its place.
  static void SetCopyMaterial(std::shared_ptr<engine::Material> material) {
    if (bridge.setCopyMaterial) bridge.setCopyMaterial(std::move(material));
  }

  static void SetRenderTextureSaveSize(int width, int height) {
    if (bridge.setRenderTextureSaveSize) bridge.setRenderTextureSaveSize(width, height);
  }
  // Without the bridge nothing can be saved: the task fails, naming the file.
  static engine::Task<> SaveRenderTexture(std::shared_ptr<engine::RenderTexture> texture, std::string filePath) {
    if (bridge.saveRenderTexture) return bridge.saveRenderTexture(std::move(texture), std::move(filePath));
    return engine::Task<>::FromException(
        std::make_exception_ptr(std::runtime_error("No plugin bridge to save the image " + filePath)));
  }

  static inline bool initialised = false;
  static inline bool splashHidden = false;
};

}  // namespace core
