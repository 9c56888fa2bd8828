#pragma once
// The launch-data call: the answer is a JSON array whose first element is
// converted into one LaunchData. The level-reward image addresses ("term_data")
// have no place in LaunchData; they stay on this object for the caller to hand
// to the activity service on the main thread.

#include <optional>
#include <string>
#include <vector>

#include "net/api/ApiInfo.h"
#include "net/launch/LaunchData.h"
#include "net/records/LaunchDataApiRecords.h"

namespace net {

class LaunchDataApi : public LaunchDataApiRecords,
                      public ApiInfo<JsonRecordArray<LaunchDataApiRecords::RequestResultType>, LaunchData> {
 public:
  // Decides newReport from the preference "RANDOM_FILL_REQUEST_DATE" and sets it to today.
  LaunchDataApi(std::string domain, std::string project, std::string path);

  std::string version;
  bool newReport = true;
  // From the last successful conversion, in order; null entries kept so positions hold.
  std::vector<std::optional<std::string>> levelRewardImageAddresses;

  engine::Task<Result> Run(std::string packageVersion);
  using ApiInfo::Run;

  std::string AddParameter(const std::string& address) override;
  Result Convert(const JsonRecordArray<RequestResultType>& apiResultArray) override;

  static std::optional<std::string> GetActivityImageAddress(const std::vector<std::optional<ExplainRadio>>& explainRadios);
  static std::vector<GameActivity> GetGameActivity(const std::string& themeID,
                                                   const std::vector<std::optional<PropsRadio>>& propsRadios);
  static int32_t GetCondition(const std::optional<std::string>& condition);
  static data::ItemType GetItemType(const std::optional<std::string>& props);
  static data::ItemType AchievementGetRewardItemType(const std::optional<std::string>& name);
};

}  // namespace net
