#pragma once
// A dictionary stored as two parallel lists (keys, values), for formats that
// cannot hold a map. Surplus keys or values are dropped when reading back.

#include <algorithm>
#include <map>
#include <stdexcept>
#include <vector>

namespace core {

template <class K, class V>
class SerializeDictionary {
 public:
  explicit SerializeDictionary(std::map<K, V> target = {}) : target(std::move(target)) {}

  std::map<K, V>& ToDictionary() { return target; }

  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    for (auto& [k, v] : target) {
      keys.push_back(k);
      values.push_back(v);
    }
  }

  // A repeated key is an error of the data.
  void OnAfterDeserialize() {
    std::size_t n = std::min(keys.size(), values.size());
    std::map<K, V> rebuilt;
    for (std::size_t i = 0; i < n; ++i)
      if (!rebuilt.emplace(keys[i], values[i]).second)
        throw std::invalid_argument("An item with the same key has already been added.");
    target = std::move(rebuilt);
  }

  std::vector<K> keys;
  std::vector<V> values;
  std::map<K, V> target;
};

}  // namespace core
