#pragma once
// The picture lists of the content server: the library's category lists and
// the collections' lists (LevelListApi), the daily list (DailyLevelListApi)
// and the lookup of up to two pictures by id (FixedIdInquireApi). Each keeps
// its call fields between calls, so a list pages with one object. The answer
// becomes one new picture record per element, in order.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/LevelInfoEnums.h"
#include "data/records/LevelInfoExtendable.h"
#include "net/api/ApiInfo.h"
#include "net/records/LevelListApiRecords.h"

namespace net {

using LevelInfoList = std::vector<std::shared_ptr<data::LevelInfoExtendable>>;

// Percent-encodes every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~", so an
// id can never add or change a query key. Picture and category ids are
// unchanged by it.
std::string EncodeQueryValue(const std::string& value);

class LevelListApi : public LevelListApiRecords,
                     public ApiInfo<std::optional<LevelListApiRecords::RequestResultType>, LevelInfoList> {
 public:
  using ApiInfo::ApiInfo;

  std::string id;
  int32_t offset = 0;
  int32_t limit = 1;
  int32_t day = 0;
  int32_t openDay = 1;
  int64_t date = 0;
  std::string eventParameter;

  virtual engine::Task<Result> Run(std::string id, int32_t offset, int32_t limit, int32_t day,
                                   std::string eventParameter);
  using ApiInfo::Run;

  std::string AddParameter(const std::string& address) override;
  Result Convert(const std::optional<RequestResultType>& apiResult) override;

  // One new record per element, in order. Throws for an element without an
  // id, a null element, an unusable date or a "cropaxis" of one to three numbers.
  static LevelInfoList ConverElements(const std::vector<std::optional<ElementType>>& elements);
  static data::LevelInfoSuperscriptTypeEnum convertSuperscriptType(int32_t value);
  static data::LevelInfoUnlockEnum convertUnlockType(int32_t value);

  // A fresh LevelListApi for the same address.
  std::unique_ptr<LevelListApi> clone() const;
  // The extra query text, sent once.
  std::string GetEventParameter();
};

class DailyLevelListApi : public LevelListApi {
 public:
  using LevelListApi::LevelListApi;
  std::string timeZone;

  engine::Task<Result> Run(std::string id, int32_t offset, int32_t limit, int32_t day,
                           std::string eventParameter) override;
  using ApiInfo::Run;
  std::string AddParameter(const std::string& address) override;
};

class FixedIdInquireApi : public LevelListApi {
 public:
  using LevelListApi::LevelListApi;
  std::optional<std::string> id1;
  std::optional<std::string> id2;

  engine::Task<Result> Run(const std::vector<std::string>& ids);
  // Not offered: throws std::logic_error.
  engine::Task<Result> Run(std::string id, int32_t offset, int32_t limit, int32_t day,
                           std::string eventParameter) override;
  std::string AddParameter(const std::string& address) override;
};

}  // namespace net
