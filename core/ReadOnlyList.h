#pragma once
// A list value that its subclasses fill themselves (picture lists, themes,
// banners, categories, launch data); readers only count, index and clear it.

#include <cstddef>
#include <string>
#include <vector>

#include "core/BaseValue.h"

namespace core {

template <class T>
class ReadOnlyList : public BaseValue {
 public:
  explicit ReadOnlyList(std::string name) : BaseValue(std::move(name)) {}

  StorageJob CreateLoadJob() override { return {}; }
  StorageJob CreateSaveJob() override { return {}; }

  virtual std::size_t Count() const { return items.size(); }
  // Throws std::out_of_range for a position past the end.
  virtual const T& operator[](std::size_t index) const { return items.at(index); }
  virtual void Clear() { items.clear(); }

 protected:
  std::vector<T> items;
};

}  // namespace core
