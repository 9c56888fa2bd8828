/*
 * Owns values under unique names and folds their storage jobs into one. Jobs are collected when a
 * load or save job is requested, but start only when the combined job is invoked.
 */
#include "core/BaseModel.h"

#include <stdexcept>

namespace core {

BaseValue& BaseModel::AddValue(std::unique_ptr<BaseValue> value) {
  if (GetValue(value->name())) throw std::invalid_argument("An item with the same key has already been added: " + value->name());
  values_.push_back(std::move(value));
  return *values_.back();
}

BaseValue* BaseModel::GetValue(const std::string& name) const {
  for (auto& v : values_)
    if (v->name() == name) return v.get();
  return nullptr;
}

StorageJob BaseModel::Combine(std::vector<StorageJob> jobs) {
  return [jobs = std::move(jobs)]() -> engine::Task<> {
    std::vector<engine::Task<>> tasks;
    tasks.reserve(jobs.size());
    for (auto& job : jobs) {
      // A job that throws before returning its task becomes a failed task, so the jobs after it
      // still start.
      try {
        tasks.push_back(job());
      } catch (...) {
        tasks.push_back(engine::Task<>::FromException(std::current_exception()));
      }
    }
    return engine::WhenAll(std::move(tasks));
  };
}

StorageJob BaseModel::CreateLoadJob() {
  std::vector<StorageJob> jobs;
  for (auto& v : values_)
    if (auto job = v->CreateLoadJob()) jobs.push_back(std::move(job));
  return Combine(std::move(jobs));
}

StorageJob BaseModel::CreateSaveJob() {
  // An empty job tests false, so a model holding this one leaves it out of its own save.
  if (!saveEnabled) return {};
  std::vector<StorageJob> jobs;
  for (auto& v : values_)
    if (auto job = v->CreateSaveJob()) jobs.push_back(std::move(job));
  return Combine(std::move(jobs));
}

}  // namespace core
