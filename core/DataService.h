#pragma once
// Keeps the app's data models, one per model type, for the whole run. Models
// are keyed by their simple class name, so a subsystem's real model found by
// its own type is the one the start-up stored under the core's stand-in.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/TypeName.h"

#include "core/BaseModel.h"
#include "core/BaseService.h"

namespace core {

class DataService : public BaseService {
 public:
  // Replaces an earlier model of the same type.
  template <class T>
  T& SetModel(std::unique_ptr<T> model) {
    T& ref = *model;
    models_[SimpleTypeName<T>()] = std::move(model);
    return ref;
  }
  // nullptr when the stored model is not a T; a type never stored is the
  // caller's error (std::out_of_range).
  template <class T>
  T* GetModel() const {
    return dynamic_cast<T*>(models_.at(SimpleTypeName<T>()).get());
  }
  template <class T>
  bool HasModel() const {
    return models_.count(SimpleTypeName<T>()) > 0;
  }

 private:
  std::map<std::string, std::unique_ptr<BaseModel>> models_;
};

}  // namespace core
