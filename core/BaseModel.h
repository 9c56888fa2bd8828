#pragma once
// A named container of named values, kept by the data service. Its load job
// runs the load jobs of its values together; models that store data override
// the jobs.

#include <memory>
#include <string>
#include <vector>

#include "core/BaseValue.h"

namespace core {

class BaseModel : public BaseValue {
 public:
  explicit BaseModel(std::string name) : BaseValue(std::move(name)) {}

  // Keeps the value under its name; a second value of one name throws std::invalid_argument.
  BaseValue& AddValue(std::unique_ptr<BaseValue> value);
  BaseValue* GetValue(const std::string& name) const;

  // The values' jobs are taken now, in the order the values were added.
  StorageJob CreateLoadJob() override;
  // None unless saveEnabled.
  StorageJob CreateSaveJob() override;

  bool saveEnabled = false;

 private:
  static StorageJob Combine(std::vector<StorageJob> jobs);
  std::vector<std::unique_ptr<BaseValue>> values_;  // insertion order
};

}  // namespace core
