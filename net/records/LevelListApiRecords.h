#pragma once
// The picture-list document the content server sends for the library,
// collection and daily lists and the fixed-id inquiry. The list request
// derives from LevelListApiRecords, so these read as LevelListApi::ElementType
// and LevelListApi::RequestResultType there. Records are only read, straight
// from the answer's bytes; which keys are required is the conversion's business.

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/json/JsonKinds.h"
#include "net/json/JsonRecordFormat.h"

namespace net {

struct LevelListApiRecords {
  // One picture of a list page.
  struct ElementType {
    JsonText id;
    JsonText size;
    JsonText type;
    JsonText tag;
    int64_t release_date = 0;  // seconds since 1970-01-01
    int32_t sort = 0;
    int32_t superscript = 0;
    int32_t purchase_type = 0;
    JsonText size_type;
    JsonText thumbnail;
    JsonText i512_url;
    JsonText zip;
    JsonText subs_category_name;
    JsonText istest;
    JsonArray<int32_t> cropaxis;
    bool operator==(const ElementType&) const = default;
  };

  struct RequestResultType {
    int32_t status = 0;
    JsonRecordArray<ElementType> data;
    bool operator==(const RequestResultType&) const = default;
  };

  // The answer's bytes in; no record for a document that is the JSON null.
  // Throws JsonFormatException for malformed JSON or a value of the wrong kind anywhere.
  static std::optional<RequestResultType> ReadDocument(std::string_view bytes);
};

template <>
struct JsonRecordFields<LevelListApiRecords::ElementType> {
  using R = LevelListApiRecords::ElementType;
  static constexpr const char* Name = "LevelListApi::ElementType";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("id", &R::id);
    t.Field("size", &R::size);
    t.Field("type", &R::type);
    t.Field("tag", &R::tag);
    t.Field("release_date", &R::release_date);
    t.Field("sort", &R::sort);
    t.Field("superscript", &R::superscript);
    t.Field("purchase_type", &R::purchase_type);
    t.Field("size_type", &R::size_type);
    t.Field("thumbnail", &R::thumbnail);
    t.Field("i512_url", &R::i512_url);
    t.Field("zip", &R::zip);
    t.Field("subs_category_name", &R::subs_category_name);
    t.Field("istest", &R::istest);
    t.Field("cropaxis", &R::cropaxis);
  }
};

template <>
struct JsonRecordFields<LevelListApiRecords::RequestResultType> {
  using R = LevelListApiRecords::RequestResultType;
  static constexpr const char* Name = "LevelListApi::RequestResultType";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("status", &R::status);
    t.Field("data", &R::data);
  }
};

}  // namespace net
