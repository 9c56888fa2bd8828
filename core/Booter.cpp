/*
 * Starts the app when its scene object wakes, keeps usage counters in the preferences, decides
 * when to offer the rating prompt and fetches the featured popup. Awake runs Boot::Start before
 * the rest, because the fetch needs the deploy configuration. The paint, enter and piece counters
 * live in public fields, and a change lasts beyond the run only once the matching Save method is
 * called. A second component on the same object times absences and asks the ad service for a video
 * on return.
 */
#include "core/Booter.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "core/ClientHeaders.h"
#include "core/EventManager.h"
#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "core/Messages.h"
#include "core/ServiceProvider.h"
#include "core/Utils.h"
#include "core/placeholders/JavaUtil.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace core {

namespace {

engine::Prefs& P() { return engine::Prefs::Get(); }

void Send(BusMessage&& message) {
  if (auto* bus = Framework::GetService<BusService>()) bus->SendMessage(message);
}

}  // namespace

std::string Booter::TodayColonText() {
  auto now = engine::DateTime::Now();
  char buf[16];
  // Zero padding keeps the text at ten characters for a four-digit year, so it fits the buffer and
  // days can be compared as strings; 7 March ends in 03:07.
  std::snprintf(buf, sizeof buf, "%04d:%02d:%02d", now.Year(), now.Month(), now.Day());
  return buf;
}

void Booter::Awake() {
  // Set before Start, which reads Instance() within this call. The material is also handed over
  // first, ahead of the JavaUtil::Init call that the start-up makes.
  instance_ = this;
  if (CopyMaterial) JavaUtil::SetCopyMaterial(CopyMaterial);
  Boot::Start(*this).Forget();
  LoadPaintCountInDayData();
  // The totals must be loaded before the rating data, which falls back on them.
  LoadPaintCountData();
  LoadScoreGuideData();
  OnLoadPaySpecialData();
  OnRegisterEvent();
  StartRoutine(HideSplash());
}

void Booter::OnDestroy() {
  OnRemoveEvent();
  // Another Booter may have taken the place already, and it must stay reachable.
  if (instance_ == this) instance_ = nullptr;
}

void Booter::SetLogViewEnable(bool enabled) {
  if (auto* reporter = _logViewReporter.Get()) reporter->SetActive(enabled);
}

int32_t Booter::user_GetInLevel_count() const { return P().GetInt("USER_LEVEL_PLAYED", 0); }
void Booter::set_user_GetInLevel_count(int32_t value) { P().SetInt("USER_LEVEL_PLAYED", value); }

void Booter::LoadPaintCountInDayData() {
  std::string today = TodayColonText();
  user_PaintToday_Count = P().GetInt("user_PaintToday_Count", 0);
  user_LastPlayDate = P().GetString("user_LastPlayDate", today);
  // A count from another day is not carried over: 7 stored under yesterday's date becomes 0 and is
  // written back at once. With no stored date the count is kept as today's.
  if (user_LastPlayDate != today) {
    user_PaintToday_Count = 0;
    SavePaintCountInDayData();
    user_LastPlayDate = today;
  }
}

void Booter::SavePaintCountInDayData() {
  std::string today = TodayColonText();
  // If the day has changed without a roll-over, the field still holds the old day's count, so 0 is
  // stored under today's date. The fields themselves stay as they are.
  P().SetInt("user_PaintToday_Count", user_LastPlayDate == today ? user_PaintToday_Count : 0);
  P().SetString("user_LastPlayDate", today);
}

void Booter::RollOverPaintCountInDay() {
  std::string today = TodayColonText();
  // Changes memory only; the next save stores it. Without this step a picture added after midnight
  // would raise the old day's count, and the save would then write 0.
  if (user_LastPlayDate != today) {
    user_PaintToday_Count = 0;
    user_LastPlayDate = today;
  }
}

void Booter::LoadPaintCountData() {
  user_PaintSum_Count = P().GetInt("user_PaintSum_Count", 0);
  user_EnterSum_Count = P().GetInt("user_EnterSum_Count", 0);
  user_PieceSum_Count = P().GetInt("user_PieceSum_Count", 0);
}

void Booter::SavePaintCountData() {
  P().SetInt("user_PaintSum_Count", user_PaintSum_Count);
  P().SetInt("user_EnterSum_Count", user_EnterSum_Count);
  P().SetInt("user_PieceSum_Count", user_PieceSum_Count);
}

void Booter::SaveScoreGuideData() {
  P().SetInt("scoreguide_five", scoreguide_five ? 1 : 0);
  P().SetInt("scoreguide_first", scoreguide_first ? 1 : 0);
  P().SetInt("scoreguide_lastPaint", scoreguide_lastPaint);
  P().SetInt("scoreguide_lastEnter", scoreguide_lastEnter);
  // Each save sets the date to now, whichever rule led to it, and so restarts the interval of the
  // "day" rule too. The reload below brings the stored date into scoreguide_lastDate.
  Utils::SaveCurrentDateToPlayerPref("scoreguide_lastDate");
  LoadScoreGuideData();
}

void Booter::LoadScoreGuideData() {
  scoreguide_five = P().GetInt("scoreguide_five", 0) == 1;
  scoreguide_first = P().GetInt("scoreguide_first", 1) == 1;
  // With nothing stored, counting starts from the present totals: at a total of 12 the distance is
  // 0, not 12.
  scoreguide_lastPaint = P().GetInt("scoreguide_lastPaint", user_PaintSum_Count);
  scoreguide_lastEnter = P().GetInt("scoreguide_lastEnter", user_EnterSum_Count);
  scoreguide_lastDate = P().GetString("scoreguide_lastDate", Utils::DateTimeNowToString());
}

void Booter::TryShowScoreGuide(const std::string& trigger) {
  if (trigger != "enter" && trigger != "finish") return;
  auto* config = Framework::globalConfig();
  Remote_ScoringGuide rule = config ? config->scoringGuide : Remote_ScoringGuide{};
  if (rule.open != 1 || scoreguide_five) return;
  auto offer = [] {
    PushNotification message;
    message.notificationType = static_cast<engage::NotificationType>(5);
    Send(std::move(message));
  };
  if (scoreguide_first) {
    // The first offer tests the total itself: with first_way "finish" and first_time 3 it comes
    // once the paint total is 3 or more. Until then the return below keeps the next_way rules out.
    int32_t counter = trigger == "enter" ? user_EnterSum_Count : user_PaintSum_Count;
    if (rule.first_way == trigger && counter >= rule.first_time) {
      offer();
      scoreguide_first = false;
      scoreguide_lastPaint = user_PaintSum_Count;
      scoreguide_lastEnter = user_EnterSum_Count;
      SaveScoreGuideData();
    }
    return;
  }
  if (trigger == "enter") {
    // Later offers count from the last mark: with scoreguide_lastEnter at 10 and next_time 5, the
    // next one comes at 15.
    if (rule.next_way == "enter" && user_EnterSum_Count - scoreguide_lastEnter >= rule.next_time) {
      offer();
      scoreguide_lastEnter = user_EnterSum_Count;
      SaveScoreGuideData();
    }
    return;
  }
  if (rule.next_way == "finish") {
    if (user_PaintSum_Count - scoreguide_lastPaint >= rule.next_time) {
      offer();
      scoreguide_lastPaint = user_PaintSum_Count;
      SaveScoreGuideData();
    }
  } else if (rule.next_way == "day") {
    // Reached only on the "finish" trigger. The days are fractional, so next_time 2 needs a full
    // 48 hours; 47 hours is about 1.96 and too little.
    double days = engine::DateTime::Now().TotalSecondsSince(Utils::StringToDateTime(scoreguide_lastDate)) / 86400.0;
    if (days >= rule.next_time) {
      offer();
      SaveScoreGuideData();
    }
  }
}

void Booter::ApplyHeader(BootWebRequest& request) const {
  auto platform = engine::Device::Get().platform;
  bool headerPlatform = platform == engine::RuntimePlatform::Android ||
                        platform == engine::RuntimePlatform::IPhonePlayer ||
                        platform == engine::RuntimePlatform::OSXEditor;
  if (request.url.find("http") == std::string::npos || !headerPlatform) return;
  // The same headers as the content requests, from the one place that makes them.
  for (auto& header : ClientHeaders()) request.headers.push_back(std::move(header));
}

void Booter::OnRegisterEvent() {
  // Without a presenter the flag stays false, so a later call can still register; once set, it
  // keeps the handlers from being added twice.
  if (eventsRegistered || !m_UIHotRevPresenter) return;
  eventsRegistered = true;
  // The events hold the presenter's life token beside the pointer and skip it once it is gone.
  auto* presenter = m_UIHotRevPresenter.Get();
  auto life = presenter->sceneObject().lifeToken();
  EventManager::AddEvent(EventsType::OpenResumeSplash, [presenter](const std::any& o) { presenter->OnOpenHotRevSplash(o); },
                         life);
  EventManager::AddEvent(EventsType::CloseResumeSplash,
                         [presenter](const std::any& o) { presenter->OnCloseHotRevSpalsh(o); }, life);
}

void Booter::OnRemoveEvent() {
  EventManager::RemoveEvent(EventsType::OpenResumeSplash);
  EventManager::RemoveEvent(EventsType::CloseResumeSplash);
}

void Booter::OnLoadPaySpecialData() {
  // Both values are cleared at each wake-up, before the fetch, so nothing carries over from the
  // previous run.
  P().SetInt("IS_GET_PAY_SPECIAL_DATA", 0);
  P().SetInt("IS_IN_PICTURE", 0);
  try {
    StartRoutine(WaitForWebRequest());
  } catch (...) {
    // Starting the fetch is best effort; the popup is then not offered.
    engine::LogError("[Booter] PaySpecial:the fetch cannot start");
    engine::LogException(std::current_exception());
  }
}

engine::Routine Booter::WaitForWebRequest() {
  if (!webClient) {
    engine::Log("[Booter] PaySpecial:no web request facility");
    co_return;
  }
  BootWebRequest request;
  request.url = Boot::deployConfig().server + "/brindlemere/pop_ups/";
  request.useCertificateHandler = true;
  ApplyHeader(request);
  auto answer = webClient->Get(request);
  // The wait also ends when the request fails, so the fault is checked before Result() is read.
  co_await engine::WaitForTask(answer);
  if (answer.IsFaulted()) {
    engine::Log("[Booter] PaySpecial:" + engine::DescribeException(answer.Error()));
    co_return;
  }
  BootWebResponse response = answer.Result();
  if (response.connectionOrProtocolError) {
    engine::Log("[Booter] PaySpecial:" + response.error);
    co_return;
  }
  engine::Log("[Booter] PaySpecial Data:" + response.body);
  // With exceptions turned off, broken JSON gives a discarded value for which is_object() is
  // false, so it stops at the same check as a record of the wrong shape.
  auto body = nlohmann::json::parse(response.body, nullptr, false);
  if (!body.is_object() || !body.contains("pop_data") || !body["pop_data"].is_object()) co_return;
  auto entity = body["pop_data"];
  if (!entity.contains("image") || !entity["image"].is_string()) co_return;
  std::string image = entity["image"].get<std::string>();
  // Only web addresses are fetched: a "file://" text from the server must not read device files.
  if (image.empty() || !(image.rfind("http://", 0) == 0 || image.rfind("https://", 0) == 0)) co_return;

  BootWebRequest imageRequest;
  // The address comes from the record and may name any host; this request carries neither the
  // client headers nor the certificate check.
  imageRequest.url = image;
  auto imageAnswer = webClient->Get(imageRequest);
  co_await engine::WaitForTask(imageAnswer);
  if (imageAnswer.IsFaulted()) {
    engine::Log("[Booter] PaySpecial images:" + engine::DescribeException(imageAnswer.Error()));
    co_return;
  }
  BootWebResponse imageResponse = imageAnswer.Result();
  if (imageResponse.connectionOrProtocolError) {
    engine::Log("[Booter] PaySpecial images:" + imageResponse.resultName);
    co_return;
  }
  auto texture = webClient->LoadTexture(imageResponse.body, 520, 700);
  if (!texture) {
    engine::Log("[Booter] PaySpecial images:decode failed");
    co_return;
  }
  // The presenter may have gone during the two fetches.
  if (auto* presenter = UIPaySpecialPresenter_.Get()) presenter->Init(*texture, entity);
}

engine::Routine Booter::HideSplash() {
  co_await engine::WaitForNextFrame();
  co_await engine::WaitForEndOfFrame();
  JavaUtil::HideSplash();
}

void ApplicationStateNotifier::Awake() { WaitForAds().Forget(); }

engine::Task<> ApplicationStateNotifier::WaitForAds() {
  // This copy of the shared flag outlives the component, whose destructor sets it to false, so it
  // can be tested after each wait before a member is touched.
  auto alive = alive_;
  co_await Boot::frameworkReady();
  if (!*alive) co_return;
  co_await Framework::serviceProvider()->ServiceReady<AdService>();
  if (*alive) adsReady = true;
}

void ApplicationStateNotifier::OnApplicationPause(bool paused) {
  ApplicationPaused message;
  message.paused = paused;
  Send(std::move(message));
  if (paused) {
    // An absence that begins before the ad service is ready is not timed, and the return from it
    // then stops at the stopwatch check below.
    if (adsReady) {
      engine::Log("Application Pause !!!");
      pauseStopwatch = engine::Stopwatch::StartNew();
    }
    return;
  }
  if (!pauseStopwatch || !pauseStopwatch->IsRunning()) return;
  pauseStopwatch->Stop();
  int64_t ms = pauseStopwatch->ElapsedMilliseconds();
  pauseStopwatch.reset();
  engine::Log("Application Resume !!!");
  auto* ads = Framework::GetService<AdService>();
  if (!ads) return;
  // The absence was for an advert, so the flag is used up and this return neither moves the
  // countdown nor asks for another video.
  if (ads->adInProgress) {
    ads->adInProgress = false;
    return;
  }
  // Cut to whole seconds: 1999 ms gives 1. No minimum is tested here; the ad service gets the
  // length in both calls.
  int seconds = static_cast<int>(ms / 1000);
  ads->ForceUpdateInterstitialBlockCountdown(seconds);
  ads->ShowVideo(AdService::VideoAdRequest{AdService::VideoAdKind::ResumeGame, seconds}).Forget();
}

Booter& InstallBooter(engine::Scene& scene, std::shared_ptr<BootWebClient> webClient) {
  auto root = std::make_unique<engine::SceneObject>("Booter");
  auto& booter = root->AddComponent<Booter>();
  root->AddComponent<ApplicationStateNotifier>();
  // The fields from here on must be set before scene.Add, because Awake and the start-up read them
  // as soon as the object wakes.
  booter.webClient = std::move(webClient);
  booter.CopyMaterial = std::make_shared<engine::Material>(engine::shaders::kCopy);
  booter.openingView = &root->CreateChild("OpeningView").AddComponent<OpeningView>();
  booter.m_UIHotRevPresenter = &root->CreateChild("UIHotRevPresenter").AddComponent<UIHotRevPresenter>();
  booter.UIPaySpecialPresenter_ = &root->CreateChild("UIPaySpecialPresenter").AddComponent<UIPaySpecialPresenter>();
  booter._logViewReporter = &root->CreateChild("LogViewReporter");
  // A factory, not an object: the timer is built when the start-up instantiates it, which it does
  // only for a new user.
  booter.myGameTimer = [] {
    auto timer = std::make_unique<engine::SceneObject>("NewUserGameTimer");
    timer->AddComponent<NewUserGameTimer>();
    return timer;
  };
  scene.Add(std::move(root));
  return booter;
}

}  // namespace core
