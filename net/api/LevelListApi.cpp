#include "net/api/LevelListApi.h"

#include <stdexcept>

#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "core/Utils.h"
#include "core/placeholders/Services.h"
#include "net/channel/NewChannelService.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/web/WebRequest.h"

namespace net {

namespace {

int64_t NowSeconds() { return engine::DateTime::UtcNow().ToUnixMillis() / 1000; }

// The server's times are read eight hours later.
constexpr int64_t kServerHourShift = 28800;
// The last second of 9999-12-31, in seconds after 1970.
constexpr int64_t kLastUnixSecond = 253402300799LL;
constexpr int64_t kFirstUnixSecond = -62135596800LL;  // 0001-01-01

}  // namespace

std::string EncodeQueryValue(const std::string& value) { return engine::EscapeURL(value); }

engine::Task<LevelListApi::Result> LevelListApi::Run(std::string listId, int32_t listOffset, int32_t listLimit,
                                                     int32_t listDay, std::string extra) {
  id = std::move(listId);
  offset = listOffset;
  limit = listLimit;
  day = listDay;
  eventParameter = std::move(extra);
  openDay = core::LogService::UpdateLastDay();
  date = NowSeconds();
  return ApiInfo::Run();
}

std::string LevelListApi::GetEventParameter() {
  std::string value = std::move(eventParameter);
  eventParameter.clear();
  return value;
}

std::string LevelListApi::AddParameter(const std::string& address) {
  auto* config = core::Framework::globalConfig();
  auto* channel = core::Framework::GetService<NewChannelService>();
  const std::string guid = config ? config->guid() : std::string();
  const auto place = config ? config->whichTestPlace : core::Remote_WhichTestPlace{};
  const int badge = config ? config->new_badge_open() : 0;
  const std::string pick = channel ? channel->GetRendomLevel() : std::string("noinsert");
  const std::string extra = GetEventParameter();
  return address + "?version=" + core::Utils::GetPackageVersion() + "&id=" + EncodeQueryValue(id) +
         "&offset=" + std::to_string(offset) + "&limit=" + std::to_string(limit) + "&day=" + std::to_string(day) +
         "&userid=" + guid + extra + "&date=" + std::to_string(date) +
         "&insertPos1=" + std::to_string(place.testplace1 - 1) + "&insertPos2=" + std::to_string(place.testplace2 - 1) +
         "&newreport_id=" + pick + "&recommend=" + engine::Prefs::Get().GetString("recommend", "") +
         "&new_badge_open=" + std::to_string(badge) + "&open_day=" + std::to_string(openDay);
}

LevelListApi::Result LevelListApi::Convert(const std::optional<RequestResultType>& apiResult) {
  if (!apiResult) throw std::runtime_error("the picture list answer is null");
  if (!apiResult->data) throw std::runtime_error("the picture list answer has no data");
  return ConverElements(*apiResult->data);
}

data::LevelInfoSuperscriptTypeEnum LevelListApi::convertSuperscriptType(int32_t value) {
  using E = data::LevelInfoSuperscriptTypeEnum;
  switch (value) {
    case 0: return E::New;
    case 1: return E::Speical;
    case 2: return E::Jigsaw;
    case 3: return E::Animation;
    case 5: return E::Hot;
    case 6: return E::Helloween;
    case 7: return E::Harlowen;
    case 8: return E::Valentine;
    case 9: return E::Wallpaper;
    default: return E::None;
  }
}

data::LevelInfoUnlockEnum LevelListApi::convertUnlockType(int32_t value) {
  switch (value) {
    case 1: return data::LevelInfoUnlockEnum::Video;
    case 2: return static_cast<data::LevelInfoUnlockEnum>(4);
    default: return data::LevelInfoUnlockEnum::None;
  }
}

LevelInfoList LevelListApi::ConverElements(const std::vector<std::optional<ElementType>>& elements) {
  LevelInfoList out;
  out.reserve(elements.size());
  for (const auto& slot : elements) {
    if (!slot) throw std::runtime_error("the picture list holds a null element");
    const ElementType& e = *slot;
    if (!e.id) throw std::runtime_error("a picture of the list has no id");
    // Every record is kept, whatever its id and addresses: the list's paging
    // counts them, and a short page would end it. An id that names no file and
    // an address the app does not fetch are refused where they would be used
    // (opening, saving, the thumbnail and package loads).
    auto info = std::make_shared<data::LevelInfoExtendable>(*e.id);
    info->sizeType = e.size;
    info->imageType = e.type;
    info->tag = e.tag;
    info->superscriptType = convertSuperscriptType(e.superscript);
    info->unlockType = convertUnlockType(e.purchase_type);
    info->thumbnailImageAddress = e.i512_url;
    info->zipAddress = e.zip;
    info->categories = e.subs_category_name;
    // Checked before the shift, so a huge date cannot overflow the sum.
    if (e.release_date > kLastUnixSecond || e.release_date < kFirstUnixSecond - kServerHourShift)
      throw std::runtime_error("the picture [" + *e.id + "] has an unusable release date");
    const int64_t seconds = e.release_date + kServerHourShift;
    if (seconds > kLastUnixSecond || seconds < kFirstUnixSecond)
      throw std::runtime_error("the picture [" + *e.id + "] has an unusable release date");
    info->onlineDate = engine::DateTime::FromUnixMillis(seconds * 1000, engine::DateTimeKind::Utc);
    info->test = e.istest ? e.istest : std::optional<std::string>("0");
    if (e.cropaxis && !e.cropaxis->empty()) {
      const auto& c = *e.cropaxis;
      if (c.size() < 4) {
        engine::LogWarning("The picture [" + *e.id + "] has a crop of fewer than four numbers");
        throw std::runtime_error("the picture [" + *e.id + "] has a crop of fewer than four numbers");
      }
      const int64_t middle = (static_cast<int64_t>(c[1]) + static_cast<int64_t>(c[3])) / 2;
      info->thumbnailClipPos = static_cast<float>(static_cast<double>(middle) / 2180.0);
    }
    out.push_back(std::move(info));
  }
  return out;
}

std::unique_ptr<LevelListApi> LevelListApi::clone() const {
  return std::make_unique<LevelListApi>(domain(), project(), path());
}

engine::Task<LevelListApi::Result> DailyLevelListApi::Run(std::string listId, int32_t listOffset, int32_t listLimit,
                                                          int32_t listDay, std::string) {
  id = std::move(listId);
  offset = listOffset;
  limit = listLimit;
  day = listDay;
  timeZone = "utc";
  date = NowSeconds();
  return ApiInfo::Run();
}

std::string DailyLevelListApi::AddParameter(const std::string& address) {
  auto* config = core::Framework::globalConfig();
  const int badge = config ? config->new_badge_open() : 0;
  return address + "?version=" + core::Utils::GetPackageVersion() + "&id=" + EncodeQueryValue(id) +
         "&offset=" + std::to_string(offset) + "&limit=" + std::to_string(limit) + "&day=" + std::to_string(day) +
         "&date=" + std::to_string(date) + "&time_zone=" + timeZone + "&new_badge_open=" + std::to_string(badge);
}

engine::Task<LevelListApi::Result> FixedIdInquireApi::Run(const std::vector<std::string>& ids) {
  id1 = ids.size() > 0 ? std::optional<std::string>(ids[0]) : std::nullopt;
  id2 = ids.size() > 1 ? std::optional<std::string>(ids[1]) : std::nullopt;
  date = NowSeconds();
  return ApiInfo::Run();
}

engine::Task<LevelListApi::Result> FixedIdInquireApi::Run(std::string, int32_t, int32_t, int32_t, std::string) {
  throw std::logic_error("The method or operation is not implemented.");
}

std::string FixedIdInquireApi::AddParameter(const std::string& address) {
  return address + "?version=" + core::Utils::GetPackageVersion() + "&id1=" + EncodeQueryValue(id1.value_or("")) +
         "&id2=" + EncodeQueryValue(id2.value_or("")) + "&date=" + std::to_string(date);
}

}  // namespace net
