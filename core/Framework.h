#pragma once
// App-wide holders set once by the start-up: the service registry and the
// global configuration, plus the size rules for thumbnails and screens.

#include <cstdint>
#include <memory>
#include <string>

#include "core/ServiceProvider.h"

namespace core {

class GlobalConfig;

class Framework {
 public:
  enum class SizeType : int32_t { None = 0, ThumbnailPresent = 1, ThumbnailSave = 2, DynamicTexture = 3 };

  static ServiceProvider* serviceProvider() { return serviceProvider_.get(); }
  static GlobalConfig* globalConfig() { return globalConfig_.get(); }
  static void SetServiceProvider(std::unique_ptr<ServiceProvider> provider);
  static void SetGlobalConfig(std::unique_ptr<GlobalConfig> config);

  // A registered service, or nullptr (also before the registry exists).
  template <class T>
  static T* GetService() {
    return serviceProvider_ ? serviceProvider_->GetService<T>() : nullptr;
  }

  static int32_t GetSize(SizeType type);
  static int32_t GetThumbnailPresentSize();
  static int32_t GetThumbnailSaveSize() { return 512; }
  static int32_t GetDynamicTextureSize();
  static void SetThumbnailScale(float scale) { thumbnailScale = scale; }
  static void SetThumbnailRenderSpecifics(float coverage, int volume) {
    thumbnailCoverage = coverage;
    pageVolume = volume;
  }
  static bool isWideScreen();
  static float wideScreenExpansionRatio();
  static float GetWaterFallCellSize();
  static bool runningOnLowEndHardware();
  // A start-up analytics event: sent now when the event-analytics wrapper has
  // started, else queued for it.
  static void LogInitEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);

  // A fresh run (tests): no registry, no configuration, default sizes.
  static void Reset();

  static inline float thumbnailCoverage = 0;
  static inline int32_t pageVolume = 0;
  static inline float thumbnailScale = 1;

 private:
  static std::unique_ptr<ServiceProvider> serviceProvider_;
  static std::unique_ptr<GlobalConfig> globalConfig_;
};

}  // namespace core
