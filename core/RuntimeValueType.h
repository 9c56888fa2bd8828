#pragma once
// A value that lives only while the app runs (a page index, the current
// view). Writing an equal value notifies nobody.

#include <string>
#include <utility>

#include "core/BaseValue.h"

namespace core {

template <class T>
class RuntimeValueType : public BaseValue {
 public:
  RuntimeValueType(std::string name, T defaultValue) : BaseValue(std::move(name)), value_(std::move(defaultValue)) {}

  const T& Value() const { return value_; }
  void SetValue(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    NotifyChanged();
  }

  StorageJob CreateLoadJob() override { return {}; }
  StorageJob CreateSaveJob() override { return {}; }

 private:
  T value_;
};

}  // namespace core
