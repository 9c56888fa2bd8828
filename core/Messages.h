/*
 * Defines message classes that derive from BusMessage and hand its constructor the BusMessageTypes
 * value they stand for. Their data is public fields with defaults, which a sender overwrites after
 * construction; ShowToast also takes its type as a constructor argument. Two macros, undefined
 * again at the end, generate the plain classes; a class is written out where it needs a nested
 * enumeration or a name that differs from its BusMessageTypes value. Pictures travel as shared
 * pointers, so a message keeps them alive.
 */
#pragma once
// The catalogue of bus message classes with their fields, in declaration
// order. What each message means belongs to its senders and receivers.
// Types owned by other parts of the app are only declared here; those parts
// define them.

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BusMessage.h"

namespace engine {
class Texture;
class RectTransform;
}  // namespace engine
namespace data {
// Incomplete here, which is enough: a shared_ptr to it can be copied and destroyed without the
// definition, because the deleter is stored when the pointer is first made. Code that reads the
// picture needs the definition.
class LevelInfoExtendable;
class ItemHandler;
// The stated underlying type makes the enumeration complete here, so messages can hold it by
// value; the full definition must name the same type. A field left at {} is 0, so an AddItem whose
// itemType is not set means Hints.
enum class ItemType : int32_t;                      // Hints 0, Buckets 1, Levels 2
enum class LevelInfoSuperscriptTypeEnum : int32_t;  // a picture's superscript type
}  // namespace data
namespace ui {
enum class PopupType : int32_t;
}  // namespace ui
namespace shell {
enum class ViewType : int32_t;
}  // namespace shell
namespace engage {
enum class NotificationType : int32_t;
class GameReward;
class TopNotification;
class UserProfile;
}  // namespace engage
namespace services {
enum class AdvertisementType : int32_t;  // interstitial 0, rewarded 1, banner 2
}  // namespace services

namespace core {

using Picture = std::shared_ptr<data::LevelInfoExtendable>;
// The gallery's tab (None -1, GalleryTab 0, AchievementTab 1, CompletedTab 2,
// InProgressTab 3, FavouriteTab 4) and a banner's link type (1 to 8) are
// nested enumerations of the page models; messages carry their int32 values.
using GalleryTabValue = int32_t;
using BannerLinkTypeValue = int32_t;

// Name serves as both the class name and the BusMessageTypes value, so the two must be spelled
// alike and renamed together. The qualified BusMessageTypes::Name still finds the value although
// the class of the same name is in scope. The expansion ends with its own semicolon, so uses take
// none.
#define BRINDLEMERE_EMPTY_MESSAGE(Name) \
  class Name : public BusMessage {      \
   public:                              \
    Name() : BusMessage(BusMessageTypes::Name) {} \
  };

// The fields are variadic because a comma inside a type splits the macro's arguments:
// std::array<float, 3> position{}; arrives as two pieces, and __VA_ARGS__ joins them again with
// the comma. Each field must bring its own semicolon, the last one too. Numbers need an
// initialiser, or they start indeterminate.
#define BRINDLEMERE_MESSAGE(Name, ...)            \
  class Name : public BusMessage {                \
   public:                                        \
    Name() : BusMessage(BusMessageTypes::Name) {} \
    __VA_ARGS__                                   \
  };

// In LevelStart, tab starts at -1 because 0 is a real tab (GalleryTab), while position and
// fromThemeList start at 0, so a 0 there may also mean that nobody set them. levelInfo is null
// until the sender assigns it.
BRINDLEMERE_EMPTY_MESSAGE(DailyGameStartup)
BRINDLEMERE_MESSAGE(LevelComplete, Picture levelInfo;)
BRINDLEMERE_MESSAGE(LevelStart, Picture levelInfo; int32_t position = 0; std::string category; shell::ViewType location{};
                    GalleryTabValue tab = -1; int32_t fromThemeList = 0;)
BRINDLEMERE_MESSAGE(ContinuousLogin, int32_t day = 0;)
BRINDLEMERE_EMPTY_MESSAGE(ContinuousLoginBreak)
BRINDLEMERE_MESSAGE(PictureShared, std::string pictureId; shell::ViewType location{};)
BRINDLEMERE_EMPTY_MESSAGE(HintUsed)
BRINDLEMERE_EMPTY_MESSAGE(BucketsUsed)
BRINDLEMERE_EMPTY_MESSAGE(CanvasFitted)
BRINDLEMERE_MESSAGE(AddItem, data::ItemType itemType{}; int32_t count = 0;)

class AdEvent : public BusMessage {
 public:
  // The numbers are not in order of time: LoadRequest is 5 and ShowRequest 0, so compare for
  // equality and do not use < to tell how far an advert has come.
  enum class ActionType : int32_t {
    ShowRequest = 0, Displayed = 1, DisplayFailed = 2, Clicked = 3, Closed = 4, LoadRequest = 5, LoadFailed = 6,
    Loaded = 7
  };
  // An event sent as built is a show request for an interstitial, since adType and action both
  // start at 0; set both for anything else.
  AdEvent() : BusMessage(BusMessageTypes::AdEvent) {}
  services::AdvertisementType adType{};
  ActionType action = ActionType::ShowRequest;
  std::string tag;
  // A reader must ask for the exact type stored: std::any_cast<bool> throws std::bad_any_cast on
  // an int or on an empty extra, while the pointer form, any_cast<bool>(&extra), returns null
  // instead.
  std::any extra;  // for a show request: a bool, whether an advert was loaded
};

// The start-up's marks, milliseconds on its stopwatch; marks nothing writes stay 0.
BRINDLEMERE_MESSAGE(AppStart, int32_t coreStart = 0; int32_t coreEnd = 0; int32_t googleInitStart = 0;
                    int32_t googleInitEnd = 0; int32_t socialInitStart = 0; int32_t socialInitEnd = 0;
                    int32_t advertInitStart = 0; int32_t advertInitEnd = 0; int32_t mark9 = 0; int32_t mark10 = 0;
                    int32_t remoteConfigStart = 0; int32_t remoteConfigEnd = 0; int32_t bannerDataStart = 0;
                    int32_t bannerDataEnd = 0; int32_t categoryDataStart = 0; int32_t categoryDataEnd = 0;
                    int32_t collectionDataStart = 0; int32_t collectionDataEnd = 0; int32_t mark19 = 0;
                    int32_t loadEnd = 0;)

class ShowToast : public BusMessage {
 public:
  // Names no values, but with int32_t as the underlying type every int32_t is a valid value, so
  // casting a bare number is well defined and toastText() picks out the ones it knows.
  enum class MessageType : int32_t {};
  explicit ShowToast(MessageType type) : BusMessage(BusMessageTypes::ShowToast), messageType(type) {}
  // Lets senders pass the bare number: ShowToast(7) becomes MessageType 7. The two overloads do
  // not clash, since a scoped enumeration does not convert to int32_t by itself.
  explicit ShowToast(int32_t type) : ShowToast(static_cast<MessageType>(type)) {}
  MessageType messageType;
  // Offset and duration are not constructor arguments; a sender that wants other values assigns
  // them before the message goes out.
  float offsetY = 60;
  float duration = 1;
  // The text shown: a five-digit key is translated, a quoted text is shown as it stands.
  std::string toastText() const;
};

BRINDLEMERE_MESSAGE(CategoryPresented, std::string category;)

class LevelInteraction : public BusMessage {
 public:
  // One class reports a click, a showing and an exit, so a receiver has to look at
  // interactionType; Click is what it finds when the sender set nothing.
  enum class InteractionType : int32_t { Click = 0, Show = 1, Exit = 2 };
  LevelInteraction() : BusMessage(BusMessageTypes::LevelInteraction) {}
  Picture levelInfo;
  int32_t position = 0;
  std::string category;
  InteractionType interactionType = InteractionType::Click;
  shell::ViewType location{};
  int32_t fromThemeList = 0;
  GalleryTabValue tab = -1;
  // Starts at 0, unlike planIndex in SwitchToPlan, which starts at -1, so a test for "not set"
  // that works on one does not work on the other.
  int32_t planIndex = 0;
};

// In the messages below, ItemChanged's item and PushNotification's reward and topNotification are
// null until set, and its callback starts empty; calling an empty std::function throws
// std::bad_function_call, so test it first. ItemChanged does not own its item, which must outlive
// the message's use. The bool fields start false, so a NavBarDisplay sent as built says not
// visible and an ApplicationPaused says not paused.
BRINDLEMERE_EMPTY_MESSAGE(ThemeViewShow)
BRINDLEMERE_MESSAGE(ThemeDetailShow, std::string themeName;)
BRINDLEMERE_MESSAGE(ThemeClick, std::string themeName;)
BRINDLEMERE_MESSAGE(GameLoaded, int32_t loadMilliseconds = 0; std::string pictureId; Picture levelInfo;
                    shell::ViewType location{}; int32_t position = 0; std::string category; int32_t enterCount = 0;
                    int32_t progress = 0;)
BRINDLEMERE_EMPTY_MESSAGE(DailyViewShow)
BRINDLEMERE_MESSAGE(RemoteConfigFetched, bool succeeded = false; int32_t time = 0;)
BRINDLEMERE_EMPTY_MESSAGE(ActivityViewShow)
BRINDLEMERE_MESSAGE(ActivityProgress, std::string text1; std::string text2; std::string text3;)
BRINDLEMERE_MESSAGE(ActivityComplete, std::string text1; std::string text2;)
BRINDLEMERE_EMPTY_MESSAGE(BackButtonClicked)
BRINDLEMERE_MESSAGE(ZipDownloaded, float sizeMegabytes = 0; float seconds = 0; float megabytesPerSecond = 0;)
BRINDLEMERE_MESSAGE(ItemChanged, data::ItemHandler* item = nullptr;)
BRINDLEMERE_EMPTY_MESSAGE(ProgressReset)
BRINDLEMERE_MESSAGE(ToggleTouchMask, bool maskOn = false; bool showWaitTips = false;)
BRINDLEMERE_EMPTY_MESSAGE(SaveUserData)
BRINDLEMERE_MESSAGE(SwitchView, shell::ViewType viewType{}; std::string param;)
BRINDLEMERE_MESSAGE(GameFinishViewShow, Picture levelInfo; int32_t finishTotal = 0;)
BRINDLEMERE_MESSAGE(PopupPush, ui::PopupType popupType{};)
BRINDLEMERE_MESSAGE(PopupPop, ui::PopupType popupType{};)
BRINDLEMERE_EMPTY_MESSAGE(RemoveConfirmed)
BRINDLEMERE_MESSAGE(CategoryExpanded, std::string category; float seconds = 0;)
BRINDLEMERE_EMPTY_MESSAGE(RetryGameLoad)
BRINDLEMERE_EMPTY_MESSAGE(CancelGameLoad)
BRINDLEMERE_MESSAGE(GameDownloadFinish, int32_t milliseconds = 0; std::string pictureId;)
BRINDLEMERE_MESSAGE(GameDataParseFinish, int32_t milliseconds = 0; std::string pictureId;)
BRINDLEMERE_MESSAGE(GameTextureLoadFinish, int32_t milliseconds = 0; std::string pictureId;)
BRINDLEMERE_MESSAGE(GameViewPrepareFinish, int32_t milliseconds = 0; std::string pictureId;)
BRINDLEMERE_MESSAGE(GameOperationReloadFinish, int32_t milliseconds = 0; std::string pictureId;
                    data::LevelInfoSuperscriptTypeEnum superscriptType{};)
BRINDLEMERE_EMPTY_MESSAGE(SharedTextureCreated)
BRINDLEMERE_EMPTY_MESSAGE(UIReady)
BRINDLEMERE_EMPTY_MESSAGE(PresentLastCollection)
BRINDLEMERE_MESSAGE(ApplicationPaused, bool paused = false;)
BRINDLEMERE_MESSAGE(LoadingProgress, int32_t percent = 0;)
BRINDLEMERE_EMPTY_MESSAGE(LightVibrate)
BRINDLEMERE_EMPTY_MESSAGE(LaunchPageDisplay)
BRINDLEMERE_EMPTY_MESSAGE(LoadingPageDisplay)
BRINDLEMERE_MESSAGE(GamePageDisplay, std::string pictureId; int32_t levelPlayedCount = 0;)
BRINDLEMERE_MESSAGE(ClickColor, int32_t clickCount = 0; std::string pictureId;)
BRINDLEMERE_MESSAGE(ClickPicture, int32_t clickCount = 0; std::string pictureId; shell::ViewType location{};)
BRINDLEMERE_EMPTY_MESSAGE(SDKInitFinish)
BRINDLEMERE_MESSAGE(BannerShow, BannerLinkTypeValue linkType = 0; std::string linkName; int32_t bannerId = 0;)
BRINDLEMERE_MESSAGE(BannerClick, BannerLinkTypeValue linkType = 0; std::string linkName; int32_t bannerId = 0;)
BRINDLEMERE_MESSAGE(BannerEnter, BannerLinkTypeValue linkType = 0; std::string linkName; int32_t bannerId = 0;)
BRINDLEMERE_MESSAGE(RewardADDisplay, std::string tag;)
BRINDLEMERE_MESSAGE(GetReward, std::string rewardName;)
BRINDLEMERE_MESSAGE(UseReward, std::string rewardName; std::string pictureId; int32_t percentage = 0;)
BRINDLEMERE_MESSAGE(GameFinishRedraw, float seconds = 0; float percent = 0; std::string pictureId; std::string categories;
                    std::string enterType; int32_t replayCount = 0;)
BRINDLEMERE_MESSAGE(PushNotification, engage::NotificationType notificationType{}; std::string title; std::string text;
                    std::shared_ptr<engage::GameReward> reward; std::function<void()> callback;
                    std::shared_ptr<engage::TopNotification> topNotification;)
BRINDLEMERE_EMPTY_MESSAGE(MusicPlayOrPause)
BRINDLEMERE_MESSAGE(RefreshLevelList, bool refreshOnly = false;)
BRINDLEMERE_MESSAGE(PlayerGetActivityReward, data::ItemType itemType{}; int32_t count = 0;)
BRINDLEMERE_EMPTY_MESSAGE(CloseNotificationPopup)
BRINDLEMERE_EMPTY_MESSAGE(ShowNotificationPopup)
BRINDLEMERE_MESSAGE(ShowWatchButton, float showTime = 0;)
BRINDLEMERE_EMPTY_MESSAGE(ResetWatchButton)
BRINDLEMERE_EMPTY_MESSAGE(State_OpenedGame)
BRINDLEMERE_MESSAGE(State_InTheLevel, data::LevelInfoSuperscriptTypeEnum superscriptType{};)
BRINDLEMERE_EMPTY_MESSAGE(State_BackToMenu)
BRINDLEMERE_MESSAGE(AddToFavourite, Picture levelInfo; std::array<float, 3> position{};)
BRINDLEMERE_MESSAGE(AdRevenue, float revenue = 0; std::string networkName; std::string adFormat;)
BRINDLEMERE_MESSAGE(PictureSaved, std::string pictureId; shell::ViewType location{}; bool saved = false;)
BRINDLEMERE_MESSAGE(PicFavouriteStateChanged, Picture levelInfo; int32_t position = 0; std::string category;
                    shell::ViewType location{}; bool favourite = false;)
BRINDLEMERE_MESSAGE(ScoreGuideShowed, std::string action; std::string kind; int32_t stars = 0; std::string count;
                    std::string source;)
BRINDLEMERE_EMPTY_MESSAGE(CloseWatchButton)
BRINDLEMERE_EMPTY_MESSAGE(GameStarted)
BRINDLEMERE_MESSAGE(NavBarDisplay, bool visible = false;)
BRINDLEMERE_EMPTY_MESSAGE(TopNotiShowCompleted)
BRINDLEMERE_EMPTY_MESSAGE(SettingShow)
BRINDLEMERE_MESSAGE(SettingChoose, std::string name; std::string value;)
BRINDLEMERE_MESSAGE(AchievementTopNotiShow, std::string title; std::string progress; std::string action;)
BRINDLEMERE_EMPTY_MESSAGE(FirebaseRemoteFetchComplete)
BRINDLEMERE_MESSAGE(FirstPageLoaded, float seconds = 0; std::string category;)
BRINDLEMERE_MESSAGE(EmptyFramePresented, int32_t index = 0; std::string category;)
BRINDLEMERE_MESSAGE(RewardedVideoEntryPresented, std::string tag;)
BRINDLEMERE_EMPTY_MESSAGE(CloseTopNotification)
BRINDLEMERE_MESSAGE(AchievementTopNotiExpose, std::string title; std::string progress;)
BRINDLEMERE_MESSAGE(GameFinishRedrawClick, std::string action;)
BRINDLEMERE_EMPTY_MESSAGE(GameViewScaleChanged)
BRINDLEMERE_EMPTY_MESSAGE(GameViewScaleReset)
BRINDLEMERE_MESSAGE(AchievementRewardBadge, bool show = false;)
BRINDLEMERE_EMPTY_MESSAGE(ConfirmExitGame)
BRINDLEMERE_EMPTY_MESSAGE(CancelExitGame)
BRINDLEMERE_MESSAGE(UrgeToStayShow, std::string pictureId; std::string categories; std::string category;
                    int32_t percentage = 0; std::string unlockKind; std::string location; int32_t playTime = 0;)
BRINDLEMERE_MESSAGE(UrgeToStayClick, std::string action; std::string pictureId; int32_t percentage = 0;)
BRINDLEMERE_EMPTY_MESSAGE(GalleryPageShow)
BRINDLEMERE_MESSAGE(EnterFailed, std::string stage; std::string message;)
BRINDLEMERE_MESSAGE(NewUserGameTime, int32_t minutes = 0;)
BRINDLEMERE_MESSAGE(DeepLinkJump, shell::ViewType viewType{}; std::string value;)
BRINDLEMERE_MESSAGE(HighlightSet, int32_t pattern = 0;)
BRINDLEMERE_MESSAGE(HighlightPopupShow, int32_t style = 0; std::string color; std::string backColor; int32_t size = 0;)
BRINDLEMERE_EMPTY_MESSAGE(CanApplySchemeParams)
BRINDLEMERE_EMPTY_MESSAGE(RequestScheme)
BRINDLEMERE_MESSAGE(AppliedScheme, std::string text; std::vector<int32_t> numbers; float amount = 0; bool flag = false;)
BRINDLEMERE_MESSAGE(ResumeOnPush, std::string payload;)
BRINDLEMERE_MESSAGE(SwitchToPlan, std::string pictureId; int32_t planIndex = -1; std::string location;
                    std::string categories; std::string category;)
BRINDLEMERE_MESSAGE(AdImpress, std::string mediation; std::string networkName; std::string adFormat;
                    std::string adUnitId; float revenue = 0;)
BRINDLEMERE_MESSAGE(CollectionPop, std::string themeId; std::string action;)

class CategoryListMes : public BusMessage {
 public:
  // Written out because the class name, CategoryListMes, differs from the value CategoryList; the
  // macro would use one name for both.
  CategoryListMes() : BusMessage(BusMessageTypes::CategoryList) {}
  std::string action;
};

// AdAttrib's costAmount is optional so that a cost not given stays apart from a cost of 0; check
// it before reading, as value() throws when it is empty. LoadingThumbnailImagePopUp shares
// ownership of its texture but only points at rectTransform, so keeping the message does not keep
// the transform alive.
BRINDLEMERE_MESSAGE(MyArtDelete, std::string action;)
BRINDLEMERE_EMPTY_MESSAGE(ConfirmDelete)
BRINDLEMERE_EMPTY_MESSAGE(CancelDelete)
BRINDLEMERE_MESSAGE(LongPressToSwitchColors, std::string pictureId; int32_t count = 0;)
BRINDLEMERE_MESSAGE(AdAttrib, std::string trackerToken; std::string trackerName; std::string network;
                    std::string campaign; std::string adgroup; std::string creative; std::string clickLabel;
                    std::string adid; std::string costType; std::optional<double> costAmount;
                    std::string costCurrency; int32_t delayMilliseconds = 0;)
BRINDLEMERE_MESSAGE(GetRewardByWatchADGift, int32_t giftKind = 0;)
BRINDLEMERE_MESSAGE(GoogleCmpPopShow, std::string result; std::string flow;)
BRINDLEMERE_MESSAGE(GoogleCmpPopStatus, std::string result; std::string flow;)
BRINDLEMERE_MESSAGE(LoadingThumbnailImagePopUp, std::array<float, 3> position{};
                    engine::RectTransform* rectTransform = nullptr; std::shared_ptr<engine::Texture> texture;
                    std::array<float, 4> uvRect{}; std::string kind; std::string extra;)
BRINDLEMERE_EMPTY_MESSAGE(LoadingThumbnailImageFade)

class NetRetryRequestMessage : public BusMessage {
 public:
  // Written out for the same reason as CategoryListMes: the value is NetRetryRequest, without the
  // Message ending of the class.
  NetRetryRequestMessage() : BusMessage(BusMessageTypes::NetRetryRequest) {}
  std::string url;
  std::string state;
};

// The zoom message carries rate and number as text, so the sender formats them and a receiver that
// needs figures must parse them. JumpToCategroyByID has to keep the spelling used in
// BusMessageTypes, since the macro takes both from one name.
BRINDLEMERE_MESSAGE(GameViewRendererZoomChange, std::string pictureId; std::string page; std::string name;
                    std::string large; std::string rate; std::string number; bool report = false;)
BRINDLEMERE_MESSAGE(GoogleCmpPopLoad, std::string result;)
BRINDLEMERE_MESSAGE(PushAction, std::string source; std::string action; std::string name; int32_t pushType = 0;)
BRINDLEMERE_MESSAGE(PushPopStatus, std::string status;)
BRINDLEMERE_MESSAGE(PushPopShow, std::string status;)

// Declared for the sign-in and category jumps; nothing constructs them yet.
BRINDLEMERE_MESSAGE(LoginSuccess, std::shared_ptr<engage::UserProfile> profile;)
BRINDLEMERE_MESSAGE(JumpToCategroyByID, std::string categoryId;)
BRINDLEMERE_MESSAGE(ThemePhotoFlow, std::string text;)

#undef BRINDLEMERE_EMPTY_MESSAGE
#undef BRINDLEMERE_MESSAGE

}  // namespace core
