#pragma once
// The registry of fulfilment conditions. Nothing adds conditions yet; the
// service takes part in the registry so that others may await it.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/BaseService.h"

namespace core {

enum class ConditionType : int32_t { Default = 0 };

class IFullFillCondition {
 public:
  virtual ~IFullFillCondition() = default;
};

class ConditionService : public BaseService {
 public:
  std::map<ConditionType, std::vector<std::shared_ptr<IFullFillCondition>>> conditions;
};

}  // namespace core
