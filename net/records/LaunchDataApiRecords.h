/*
 * Describes the launch-data document twice: as plain structs that hold the decoded values, and as
 * key tables that tell the JSON layer which key fills which member. ReadDocument asks the shared
 * registry for an array of the top-level record, and the nested arrays are decoded through the
 * tables of their own element types. The two halves are tied together only by the Describe
 * functions, so a new field needs both a member and a table line. A new record type also needs an
 * entry in JsonServerRecords to be known to the registry's own stage.
 */
#pragma once
// The launch-data document: a JSON array whose first element carries the
// banners, categories, collections, level reward images, new-picture channel,
// achievements and highlight styles. The launch-data request derives from
// LaunchDataApiRecords, so these read as LaunchDataApi::BannerElementType and
// so on there. Records are only read; required keys are checked by the conversion.

#include <cstdint>
#include <optional>
#include <string_view>

#include "net/json/JsonKinds.h"
#include "net/json/JsonRecordFormat.h"

namespace net {

// Holds only nested types and a static reader, so a class deriving from it gains the names but no
// data members.
struct LaunchDataApiRecords {
  struct BannerElementType {
    // Numbers start at 0, which the document can also send, so a 0 alone does not show whether the
    // key was present. The same holds for the number members of the other records.
    int32_t id = 0;
    JsonText version;
    JsonText link_name;
    int32_t type = 0;
    JsonText url;
    JsonText image;
    JsonText language_image;
    int32_t start_time = 0;
    int32_t end_time = 0;
    int32_t sort = 0;
    // The comparison goes member by member and takes in a new member by itself, unlike the key
    // table, which has to be extended by hand.
    bool operator==(const BannerElementType&) const = default;
  };

  struct CategroyElementType {
    JsonText category_id;
    JsonText name;
    JsonText language_name;
    bool operator==(const CategroyElementType&) const = default;
  };

  // This type and PropsRadio stand before CollectionElementType because its array members name
  // them, and a nested type must be declared before such use.
  struct ExplainRadio {
    JsonText data;
    int32_t type = 0;
    bool operator==(const ExplainRadio&) const = default;
  };

  // One activity rule of a collection.
  struct PropsRadio {
    int32_t configid = 0;
    JsonText imge_term;
    JsonText props_type;
    int32_t term_count = 0;
    int32_t props_count = 0;
    int32_t term_scope = 0;
    bool operator==(const PropsRadio&) const = default;
  };

  struct CollectionElementType {
    JsonText special_id;
    JsonText name;
    JsonText description;
    JsonText thumbnail;
    JsonText background_image;
    JsonText language_name;
    JsonText language_description;
    JsonText language_thumbnail;
    JsonText center;
    JsonText language;
    int32_t sort = 0;
    int32_t status = 0;
    // The elements of a record array are optional records, so a null entry in the JSON is kept as
    // an empty element. Check both the array and the element before reading through them.
    JsonRecordArray<ExplainRadio> explain_radio;
    JsonRecordArray<PropsRadio> props_radio;
    bool operator==(const CollectionElementType&) const = default;
  };

  struct LevelRewardIamgeAddress {
    JsonText data;
    bool operator==(const LevelRewardIamgeAddress&) const = default;
  };

  struct NewChannelElementType {
    // These are plain texts rather than records, so this member needs no key table for its
    // elements.
    JsonTextArray newlist;
    bool operator==(const NewChannelElementType&) const = default;
  };

  struct AchiTaskElementData {
    int32_t condition_int = 0;
    int32_t reward_int = 0;
    JsonText reward_type;
    bool operator==(const AchiTaskElementData&) const = default;
  };

  // Achievements nest one level deeper: a "task" array with one object holding "condition_int" 5
  // and "reward_int" 2 gives one AchiTaskElementData with those two numbers.
  struct AchievementElementType {
    JsonText type;
    JsonRecordArray<AchiTaskElementData> task;
    bool operator==(const AchievementElementType&) const = default;
  };

  struct HighlightElementType {
    JsonText name;
    int32_t style = 0;
    JsonText color;
    JsonText backround;
    int32_t size = 0;
    int32_t scale = 0;
    bool operator==(const HighlightElementType&) const = default;
  };

  // This is the element type of the document's outer array. JsonOwnStage handles the single record
  // but leaves the array of it to the generic stage, unlike the arrays of the other records here.
  struct RequestResultType {
    int32_t status = 0;
    JsonRecordArray<BannerElementType> banner_data;
    JsonRecordArray<CategroyElementType> category_data;
    JsonRecordArray<CollectionElementType> collection_data;
    // The key and the element type share no wording: "term_data" is the array of
    // LevelRewardIamgeAddress.
    JsonRecordArray<LevelRewardIamgeAddress> term_data;
    JsonRecordArray<NewChannelElementType> new_channel;
    JsonRecordArray<AchievementElementType> achievement;
    JsonRecordArray<HighlightElementType> highlight;
    int32_t gdpr = 0;
    bool operator==(const RequestResultType&) const = default;
  };

  // The answer's bytes in; no array for a document that is the JSON null.
  // Throws JsonFormatException for malformed JSON or a value of the wrong kind anywhere.
  static JsonRecordArray<RequestResultType> ReadDocument(std::string_view bytes);
};

// The tables are specialisations at namespace scope, placed after the struct because they take
// pointers to its members. Each must be visible before its record's format is first instantiated.
template <>
struct JsonRecordFields<LaunchDataApiRecords::BannerElementType> {
  using R = LaunchDataApiRecords::BannerElementType;
  // The name uses the LaunchDataApi spelling of the deriving request, not the name of the struct
  // that declares the type here.
  static constexpr const char* Name = "LaunchDataApi::BannerElementType";
  // Being a template over the table type, the list can serve any table that offers a matching
  // Field call; the member pointer carries the value's type, so it is not repeated.
  template <class Table>
  static void Describe(Table& t) {
    t.Field("id", &R::id);
    t.Field("version", &R::version);
    t.Field("link_name", &R::link_name);
    t.Field("type", &R::type);
    t.Field("url", &R::url);
    t.Field("image", &R::image);
    t.Field("language_image", &R::language_image);
    t.Field("start_time", &R::start_time);
    t.Field("end_time", &R::end_time);
    t.Field("sort", &R::sort);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::CategroyElementType> {
  using R = LaunchDataApiRecords::CategroyElementType;
  static constexpr const char* Name = "LaunchDataApi::CategroyElementType";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("category_id", &R::category_id);
    t.Field("name", &R::name);
    t.Field("language_name", &R::language_name);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::ExplainRadio> {
  using R = LaunchDataApiRecords::ExplainRadio;
  static constexpr const char* Name = "LaunchDataApi::ExplainRadio";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("data", &R::data);
    t.Field("type", &R::type);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::PropsRadio> {
  using R = LaunchDataApiRecords::PropsRadio;
  static constexpr const char* Name = "LaunchDataApi::PropsRadio";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("configid", &R::configid);
    // The quoted text is the JSON key and the pointer names the member. Renaming the member leaves
    // the format alone, while changing the text makes the reader look for another key.
    t.Field("imge_term", &R::imge_term);
    t.Field("props_type", &R::props_type);
    t.Field("term_count", &R::term_count);
    t.Field("props_count", &R::props_count);
    t.Field("term_scope", &R::term_scope);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::CollectionElementType> {
  using R = LaunchDataApiRecords::CollectionElementType;
  static constexpr const char* Name = "LaunchDataApi::CollectionElementType";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("special_id", &R::special_id);
    t.Field("name", &R::name);
    t.Field("description", &R::description);
    t.Field("thumbnail", &R::thumbnail);
    t.Field("background_image", &R::background_image);
    t.Field("language_name", &R::language_name);
    t.Field("language_description", &R::language_description);
    t.Field("language_thumbnail", &R::language_thumbnail);
    t.Field("center", &R::center);
    t.Field("language", &R::language);
    t.Field("sort", &R::sort);
    t.Field("status", &R::status);
    // The two nested arrays bring in the tables of ExplainRadio and PropsRadio, so a wrong kind of
    // value inside either one fails the read of the whole document.
    t.Field("explain_radio", &R::explain_radio);
    t.Field("props_radio", &R::props_radio);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::LevelRewardIamgeAddress> {
  using R = LaunchDataApiRecords::LevelRewardIamgeAddress;
  static constexpr const char* Name = "LaunchDataApi::LevelRewardIamgeAddress";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("data", &R::data);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::NewChannelElementType> {
  using R = LaunchDataApiRecords::NewChannelElementType;
  static constexpr const char* Name = "LaunchDataApi::NewChannelElementType";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("newlist", &R::newlist);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::AchiTaskElementData> {
  using R = LaunchDataApiRecords::AchiTaskElementData;
  static constexpr const char* Name = "LaunchDataApi::AchiTaskElementData";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("condition_int", &R::condition_int);
    t.Field("reward_int", &R::reward_int);
    t.Field("reward_type", &R::reward_type);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::AchievementElementType> {
  using R = LaunchDataApiRecords::AchievementElementType;
  static constexpr const char* Name = "LaunchDataApi::AchievementElementType";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("type", &R::type);
    t.Field("task", &R::task);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::HighlightElementType> {
  using R = LaunchDataApiRecords::HighlightElementType;
  static constexpr const char* Name = "LaunchDataApi::HighlightElementType";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("name", &R::name);
    t.Field("style", &R::style);
    t.Field("color", &R::color);
    // The key has to stay spelled exactly like this, since it is matched against the document as
    // text.
    t.Field("backround", &R::backround);
    t.Field("size", &R::size);
    t.Field("scale", &R::scale);
  }
};

template <>
struct JsonRecordFields<LaunchDataApiRecords::RequestResultType> {
  using R = LaunchDataApiRecords::RequestResultType;
  static constexpr const char* Name = "LaunchDataApi::RequestResultType";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("status", &R::status);
    // From here to "highlight", each line binds an array whose element type has its own table
    // above.
    t.Field("banner_data", &R::banner_data);
    t.Field("category_data", &R::category_data);
    t.Field("collection_data", &R::collection_data);
    t.Field("term_data", &R::term_data);
    t.Field("new_channel", &R::new_channel);
    t.Field("achievement", &R::achievement);
    t.Field("highlight", &R::highlight);
    t.Field("gdpr", &R::gdpr);
  }
};

}  // namespace net
