/*
 * Holds the app-wide service provider and global configuration, and derives sizes from the screen
 * and the render settings. The thumbnail size feeds the dynamic texture size, so the coverage,
 * scale and page volume must be set before either is asked for. The wide-screen helpers depend on
 * a ResolutionService and have fallbacks for when there is none.
 */
#include "core/Framework.h"

#include <cmath>

#include "core/GlobalConfig.h"
#include "core/Utils.h"
#include "core/placeholders/ResolutionService.h"
#include "core/placeholders/ThinkingAnalyticsSDKWrapper.h"
#include "platform/engine/Device.h"

namespace core {

std::unique_ptr<ServiceProvider> Framework::serviceProvider_;
std::unique_ptr<GlobalConfig> Framework::globalConfig_;

void Framework::SetServiceProvider(std::unique_ptr<ServiceProvider> provider) { serviceProvider_ = std::move(provider); }
void Framework::SetGlobalConfig(std::unique_ptr<GlobalConfig> config) { globalConfig_ = std::move(config); }

int32_t Framework::GetSize(SizeType type) {
  switch (type) {
    case SizeType::ThumbnailPresent: return GetThumbnailPresentSize();
    case SizeType::ThumbnailSave: return GetThumbnailSaveSize();
    case SizeType::DynamicTexture: return GetDynamicTextureSize();
    default: return -1;
  }
}

int32_t Framework::GetThumbnailPresentSize() {
  // Coverage 0.25 on a 1080 pixel screen at scale 1 gives 270; coverage 0.5 gives 540, which is
  // capped to 512.
  double size = std::ceil(static_cast<double>(thumbnailCoverage) * engine::Device::Get().screenWidth * thumbnailScale);
  return static_cast<int32_t>(std::min(size, 512.0));
}

int32_t Framework::GetDynamicTextureSize() {
  int32_t p = GetThumbnailPresentSize();
  if (p <= 0) return 512;  // the render specifics are not set yet; nobody uses this value
  int m = thumbnailScale == 1.0f ? 2 : 3;
  // k is how many thumbnails span 512 pixels, and s the side of a square grid with room for k * k
  // cells plus m per page item. With p = 270, pageVolume = 20 and scale 1: k = 2, c = 4 + 40 = 44,
  // s = 7, and 7 * 270 = 1890 rounds up to 2048, the next multiple of 512.
  double k = std::ceil(512.0 / p);
  double c = k * k + static_cast<double>(pageVolume) * m;
  double s = std::ceil(std::sqrt(c));
  return static_cast<int32_t>(std::ceil(s * p / 512.0) * 512);
}

bool Framework::isWideScreen() {
  auto* resolution = GetService<ResolutionService>();
  return resolution && resolution->GetCurrentResolution()[0] > 768;
}

float Framework::wideScreenExpansionRatio() {
  auto* resolution = GetService<ResolutionService>();
  return resolution ? resolution->GetCurrentResolution()[0] / 750.0f : 1.0f;
}

float Framework::GetWaterFallCellSize() {
  if (!isWideScreen()) return 358;
  // The service is used unchecked because isWideScreen is true only when it exists. A width of
  // 1080 gives (1080 - 30) / 3 = 350.
  return (GetService<ResolutionService>()->GetCurrentResolution()[0] - 30) / 3;
}

bool Framework::runningOnLowEndHardware() { return Utils::GetTotalMemoryInGB() < 3; }

void Framework::LogInitEvent(const std::string& eventName, const std::string& paramName,
                             const std::string& paramValue) {
  if (ThinkingAnalyticsSDKWrapper::initialised) {
    ThinkingAnalyticsSDKWrapper::Track("ta_" + eventName, {{paramName, paramValue}});
  } else {
    // Queued without the "ta_" prefix that the direct path adds.
    ThinkingAnalyticsSDKWrapper::pendingInitEvents.emplace_back(eventName, paramName, paramValue);
  }
}

void Framework::Reset() {
  // Pointers obtained from the provider dangle after this.
  serviceProvider_.reset();
  globalConfig_.reset();
  thumbnailCoverage = 0;
  pageVolume = 0;
  thumbnailScale = 1;
}

}  // namespace core
