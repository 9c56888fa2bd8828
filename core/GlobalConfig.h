#pragma once
// The app's configuration: switches and numbers that the remote
// configuration may change on each start. The constructor holds the in-app
// defaults; ApplyRemote (called by the remote-configuration wrapper after a
// successful fetch) overwrites them. Some switches live in the preferences so
// that they survive a start without network. Readers take the value at each
// use.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/IMessageListener.h"
#include "core/RemoteRecords.h"

namespace core {

enum class ViewTheme : int32_t { Normal = 0, Helloween = 1 };
enum class TwinkleCDRestTrigger : int32_t { Paint = 1 };

// The remote values of one fetch, as texts by remote key.
using RemoteValues = std::map<std::string, std::string>;

class GlobalConfig {
 public:
  // Protection of a new user from adverts: during the first run after
  // installation, until the (level + 1)-th picture start or `time` seconds.
  class NewbieProtected : public IMessageListener {
   public:
    NewbieProtected(int newbieProtectTime, int newbieProtectLevel);
    ~NewbieProtected() override;
    explicit operator bool() const { return firstLaunch && remainingStarts > 0 && !expired; }
    bool IsActive() override { return true; }
    std::vector<HandlerTuple> GetInterested() override;

    int32_t remainingStarts = 0;
    bool expired = false;
    static inline bool firstLaunch = false;
    static inline bool launchRecorded = false;

   private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  };

  GlobalConfig();
  ~GlobalConfig();

  // Applies the keys present, in the fixed order. A value that does not
  // convert leaves its field unchanged and is logged as a warning naming the
  // key; the other keys are still applied. `onDefaultHighlight` receives the
  // highlight record where the highlight service takes it.
  void ApplyRemote(const RemoteValues& values,
                   const std::function<void(const Remote_DefaultHighlight&)>& onDefaultHighlight = {});

  void LoadLocalViewTheme();
  void SetViewTheme(int32_t theme);
  static int32_t ViewThemeFromFirebase(const std::string& text) { return text == "helloween" ? 1 : 0; }

  std::string guid();
  bool IsIgnoredEvents(const std::string& eventName) const { return ignoredEvents.count(eventName) > 0; }
  bool useNewWatchButton();

  // Preference-backed switches.
  int remote_CollectionReddotShow() const;
  void set_remote_CollectionReddotShow(int v);
  int remote_DailyReddotShow() const;
  void set_remote_DailyReddotShow(int v);
  int remote_FirstOpenForyouDays() const;
  void set_remote_FirstOpenForyouDays(int v);
  int new_badge_open() const;
  void set_new_badge_open(int v);
  int black_line_open() const;
  void set_black_line_open(int v);
  void set_release_server_api(int v);
  Push_Open push_Open() const;
  void set_push_Open(const Push_Open& record);
  Remote_IsReplaceRv isReplaceRv() const;
  void set_isReplaceRv(const Remote_IsReplaceRv& record);

  NewbieProtected& newbieProtected() { return *newbieProtected_; }
  void ReplaceNewbieProtected(int time, int level);

  int32_t interstitialCooldownSeconds = 60;
  bool exitInterstitialIgnoresCooldown = false;
  bool resumeInterstitialOpen = true;
  int32_t resumeInterstitialMinSeconds = 60;
  bool enterCollectionInterstitialOpen = false;
  bool dailyFirstInterstitialOpen = false;
  int32_t viewTheme = 0;
  bool propsRewardAutoApply = true;
  int32_t initialHints = 2;
  int32_t initialBuckets = 2;
  int32_t exitInterstitialOpen = 1;
  int32_t enterPictureInterstitialOpen = 1;
  int32_t hintTipDelaySeconds = 7;
  int32_t hintTipPulses = 3;
  TwinkleCDRestTrigger hintTipResetTrigger = TwinkleCDRestTrigger::Paint;
  int32_t bucketFillCount = 60;
  bool longPressSwitchOpen = true;
  bool loadingTipsShow = false;
  bool loadingGradientOpen = false;
  bool shardOpen = false;
  bool pictureFavouriteOpen = true;
  int32_t hintTipLimit = 1;
  float Day0RevenueReportThreshold = 0.18f;
  Remote_ScoringGuide scoringGuide;
  Remote_FinishCount finishCount;
  Remote_ColoringEffect coloringEffect;
  Remote_DoubleHintState doubleHintState;
  Remote_GiftShow giftShow;
  Remote_BucketGiftShow bucketGiftShow;
  bool taskShow = true;
  Remote_RetainShow retainShow;
  Remote_WhichTestPlace whichTestPlace;
  Remote_DefaultHighlight defaultHighlight;
  std::string guidCache;
  bool useNewWatchButtonCache = false;
  std::set<std::string> ignoredEvents;

 private:
  std::unique_ptr<NewbieProtected> newbieProtected_;
  // Replaced protections stay registered on the bus (and their timers run),
  // so they live on; nothing consults them.
  std::vector<std::unique_ptr<NewbieProtected>> retired_;
};

}  // namespace core
