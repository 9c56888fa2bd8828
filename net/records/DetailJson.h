#pragma once
// The "detail.json" of a picture package: the areas with their centres and
// font sizes, the colour plans with their areas, and the colour-to-plan
// mapping, each as one text the package loader parses. Only read, never written.

#include <optional>
#include <string_view>

#include "net/json/JsonKinds.h"
#include "net/json/JsonRecordFormat.h"

namespace net {

struct DetailJson {
  JsonText center;
  JsonTextArray plans;
  JsonTextArray indices;

  // The file's bytes in; no record for a file that is the JSON null.
  // Throws JsonFormatException for malformed JSON or a value of the wrong kind.
  static std::optional<DetailJson> Read(std::string_view bytes);
  bool operator==(const DetailJson&) const = default;
};

template <>
struct JsonRecordFields<DetailJson> {
  static constexpr const char* Name = "DetailJson";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("center", &DetailJson::center);
    t.Field("plans", &DetailJson::plans);
    t.Field("indices", &DetailJson::indices);
  }
};

}  // namespace net
