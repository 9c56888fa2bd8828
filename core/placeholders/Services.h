#pragma once
// Stand-ins for the services that later parts of the app provide, each doing
// the least the start-up and its neighbours rely on. Each is registered
// under its own class name, so the real class of the same name replaces it
// without changing who awaits it.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/BaseService.h"
#include "core/BusService.h"
#include "core/Framework.h"
#include "core/Utils.h"
#include "core/placeholders/SDKService.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace core {

class ScheduleService;
class LocalFileService;

struct WebRequestServiceConfig {
  ScheduleService* scheduleService = nullptr;
  int maxPriority = 5;
  int maxRunningPerPriority = 10;
};

// The content-server request queue.
class WebRequestService : public BaseService {
 public:
  void Init(std::any param) override {
    config = Utils::ParseAs<WebRequestServiceConfig>(param);
    initState.Confirm();
  }
  WebRequestServiceConfig config;
};

// The content-server request framework, for the deploy configuration's server.
class RemoteApiService : public BaseService {
 public:
  explicit RemoteApiService(std::string server) : server(std::move(server)) {}
  std::string server;
};

class DeepLinkService : public BaseService {};
class ResourceService : public BaseService {};

class ImageService : public BaseService {
 public:
  struct InitParam {
    WebRequestService* webRequestService = nullptr;
    ScheduleService* scheduleService = nullptr;
    LocalFileService* localFileService = nullptr;
  };
  void Init(std::any param) override {
    initParam = Utils::ParseAs<InitParam>(param);
    initState.Confirm();
  }
  InitParam initParam;
};

// The scene's shared thumbnail atlas.
class DynamicAtlas {};

// The thumbnail cache over the shared atlas. The root view drives the
// atlas's life through these calls: create it and fill the cell table when
// it starts, clear and release it before a picture opens, and rebuild both
// at a new thumbnail scale.
class ThumbnailImageCacheService : public BaseService {
 public:
  struct InitParam {
    ImageService* imageService = nullptr;
    DynamicAtlas* dynamicAtlas = nullptr;
  };
  void Init(std::any param) override {
    initParam = Utils::ParseAs<InitParam>(param);
    initState.Confirm();
  }
  virtual void CreateAtlasTexture() {}
  virtual void ReleaseAtlasTexture() {}
  virtual void InitCache() {}
  virtual void ClearCache() {}
  // Clears and releases the atlas, sets the framework's thumbnail scale, then
  // makes the atlas and the cells again and tells the pages.
  virtual void ModifyThumbnailScale(float scale) { Framework::SetThumbnailScale(scale); }
  InitParam initParam;
};

class PopupService : public BaseService {};

// The event-logging service: ready once the outside services are.
class LogService : public BaseService {
 public:
  void Init(std::any) override { Run().Forget(); }
  bool isNewUser = false;

  // The relative day counter the picture-list requests send: one more for
  // every whole day since the last call.
  static int32_t UpdateLastDay() {
    auto& prefs = engine::Prefs::Get();
    int32_t day = prefs.GetInt("RelativeDay", 1);
    auto last = Utils::GetDateFromPlayerPref("LOG_SERVICE_DAY_LAST");
    if (engine::DateTime::Now().TotalSecondsSince(last) >= 86400.0) {
      ++day;
      prefs.SetInt("RelativeDay", day);
    }
    Utils::SaveCurrentDateToPlayerPref("LOG_SERVICE_DAY_LAST");
    return day;
  }

 private:
  engine::Task<> Run() {
    isNewUser = !engine::Prefs::Get().HasKey("NEW_USER");
    if (isNewUser) engine::Prefs::Get().SetInt("NEW_USER", 1);
    if (auto* provider = Framework::serviceProvider()) co_await provider->ServiceReady<SDKService>();
    initState.Confirm();
  }
};

// The advert service: the flag of an advert in progress and the interstitial
// block countdown; no advert network here.
class AdService : public BaseService {
 public:
  enum class VideoAdKind { AquireHint, RemoveWatermark, ResumeGame };
  struct VideoAdRequest {
    VideoAdKind kind = VideoAdKind::ResumeGame;
    int leaveSeconds = 0;
  };
  engine::Task<bool> ShowVideo(VideoAdRequest request) {
    shownRequests.push_back(request);
    return engine::FromResult(false);
  }
  void ForceUpdateInterstitialBlockCountdown(int secondsPassed) { countdownAdvancedBy += secondsPassed; }

  bool adInProgress = false;
  int countdownAdvancedBy = 0;
  std::vector<VideoAdRequest> shownRequests;
};

class TexturePrestoreService : public BaseService {};

// The highlight patterns; initialised with the launch data's highlight count.
class HighlightTextureService : public BaseService {
 public:
  void Init(std::any param) override {
    highlightCount = Utils::ParseAs<int>(param);
    initState.Confirm();
  }
  int highlightCount = 0;
};

class NewChannelService : public BaseService {};

class ActivityService : public BaseService {
 public:
  void InitActivity() {
    if (initActivityHook) initActivityHook();
    activityInitialised = true;
  }
  bool activityInitialised = false;
  // Lets a test make this step fail.
  static inline std::function<void()> initActivityHook;
};

class RewardService : public BaseService {};

}  // namespace core
