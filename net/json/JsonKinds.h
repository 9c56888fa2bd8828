#pragma once
// The C++ shapes of the JSON value kinds our records use. Text and arrays may
// be absent (JSON null or a missing key), which is not the same as empty; an
// element of an array of records or texts may be absent too.

#include <optional>
#include <string>
#include <vector>

namespace net {

using JsonText = std::optional<std::string>;

template <class E>
using JsonArray = std::optional<std::vector<E>>;

// An array whose elements are records: a null element stays an absent element.
template <class R>
using JsonRecordArray = JsonArray<std::optional<R>>;

using JsonTextArray = JsonArray<JsonText>;

}  // namespace net
