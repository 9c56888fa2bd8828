#include "net/channel/NewChannelService.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "core/DataService.h"
#include "core/Framework.h"
#include "core/LocalFileService.h"
#include "core/Utils.h"
#include "data/records/formats/MessagePackSerializer.h"
#include "net/launch/LaunchDataModel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace net {

namespace {

void LogGreen(const std::string& text) {
  engine::Logger::Get().Log(engine::LogType::Assert, "<color=#21FF00>" + text + "</color>");
}

std::size_t DefaultRandom(std::size_t size) {
  static std::mt19937 source{std::random_device{}()};
  return std::uniform_int_distribution<std::size_t>(0, size - 1)(source);
}

}  // namespace

void NewChannelService::Init(std::any) {
  candidates_.clear();
  fileService_ = core::Framework::GetService<core::LocalFileService>();
  const LaunchDataList* list = nullptr;
  if (auto* dataService = core::Framework::GetService<core::DataService>())
    if (dataService->HasModel<LaunchDataModel>())
      if (auto* model = dataService->GetModel<LaunchDataModel>()) list = &model->launchDataList();
  const std::size_t count = list ? list->Count() : 0;
  const bool lacks = count == 0 || !(*list)[0].randomFills;
  LogGreen("【Booter】LaunchDataModel: " + std::to_string(count));
  LogGreen(std::string("【Booter】LaunchDataModel: ") + (lacks ? "True" : "False"));
  if (!lacks) {
    const auto& ids = (*list)[0].randomFills->ids;
    LogGreen("【Booter】LaunchDataModel: " + std::to_string(ids.size()));
    // Null or empty ids cannot name a picture.
    for (const auto& id : ids)
      if (id && !id->empty()) candidates_.push_back(*id);
  }
  LoadShowedList();
  auto first = core::Utils::GetDateFromPlayerPref("LOG_SERVICE_DAY_ONE");
  today_ = static_cast<int32_t>(std::floor(engine::DateTime::Now().TotalSecondsSince(first) / 86400.0));
  lastDay_ = engine::Prefs::Get().GetInt("NewChannel_LastDay", -1);
  initialised_ = true;
  initState.Confirm();
}

bool NewChannelService::IsShowed(const std::string& id) const {
  return std::find(showed_.begin(), showed_.end(), id) != showed_.end();
}

std::string NewChannelService::GetRendomLevel() {
  if (!initialised_) return "noinsert";
  auto& prefs = engine::Prefs::Get();
  std::string result;
  if (today_ == lastDay_) {
    result = prefs.GetString("NewChannel_LastResult", "");
  } else {
    std::vector<std::string> pick;
    while (pick.size() < 2 && !candidates_.empty()) {
      std::size_t at = (randomPosition ? randomPosition : DefaultRandom)(candidates_.size());
      at = std::min(at, candidates_.size() - 1);
      const std::string id = candidates_[at];
      if (IsShowed(id)) {
        candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(at));
      } else {
        pick.push_back(id);
        showed_.push_back(id);
      }
    }
    if (pick.empty()) result = "noinsert";
    else if (pick.size() == 1) result = pick[0];
    else result = pick[0] + "," + pick[1];
  }
  lastDay_ = today_;
  prefs.SetInt("NewChannel_LastDay", today_);
  prefs.SetString("NewChannel_LastResult", result);
  SaveShowedList();
  engine::Log("【NewChannel】:" + result);
  return result;
}

std::string NewChannelService::ShowedFile() const {
  return fileService_ ? fileService_->saveRoot() + "/NewChannel_Showed" : std::string();
}

void NewChannelService::LoadShowedList() {
  showed_.clear();
  const std::string file = ShowedFile();
  if (file.empty()) return;
  try {
    auto bytes = core::LocalFileService::ReadAllBytes(file);
    if (!bytes) return;
    std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    for (auto& id : data::MessagePackSerializer::Deserialize<data::StringArray>(view))
      if (!IsShowed(id)) showed_.push_back(std::move(id));
  } catch (...) {
    // A damaged file starts an empty set.
    showed_.clear();
  }
}

void NewChannelService::SaveShowedList() {
  const std::string file = ShowedFile();
  if (file.empty()) return;
  try {
    auto bytes = data::MessagePackSerializer::Serialize<data::StringArray>(showed_);
    core::LocalFileService::CreateDirectory(fileService_->saveRoot());
    core::LocalFileService::WriteAllBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                          file);
  } catch (const std::exception& e) {
    engine::LogError(e.what());
    engine::LogError(engine::StackTraceOf(e));
  }
}

}  // namespace net
