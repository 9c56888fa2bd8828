#pragma once
// One picture of the offline "For You" and "New" lists, as stored in
// "ForYou.json" and "New.json": a flat copy of a picture record with its two
// enumerations as plain numbers. The offline content writes the list once per
// run and reads it back when there is no connection.
//

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/LevelInfoExtendablePack.h"
#include "net/json/JsonKinds.h"
#include "net/json/JsonRecordFormat.h"
#include "platform/engine/Clock.h"

namespace net {

// The picture records' own pack; this file adds its JSON key table.
using LevelInfoExtendablePack = data::LevelInfoExtendablePack;

// An offline list in file order, shaped as the picture records hand packs over;
// a null element in the file reads as a null pointer.
using LevelInfoExtendablePackList = JsonArray<std::shared_ptr<LevelInfoExtendablePack>>;

// The list's bytes, one compact UTF-8 JSON text; "null" for no list.
// Throws JsonFormatException for a date outside the years 1 to 9999 or text that is not UTF-8.
std::string WriteLevelInfoExtendablePackList(const LevelInfoExtendablePackList& list);
// The file's bytes in; no list for a file that is the JSON null.
// Throws JsonFormatException for malformed JSON or a value of the wrong kind.
LevelInfoExtendablePackList ReadLevelInfoExtendablePackList(std::string_view bytes);

template <>
struct JsonRecordFields<LevelInfoExtendablePack> {
  using R = LevelInfoExtendablePack;
  static constexpr const char* Name = "LevelInfoExtendablePack";
  template <class Table>
  static void Describe(Table& t) {
    t.Field("id", &R::id);
    t.Field("sizeType", &R::sizeType);
    t.Field("imageType", &R::imageType);
    t.Field("superscriptType", &R::superscriptType);
    t.Field("unlockType", &R::unlockType);
    t.Field("thumbnailImageAddress", &R::thumbnailImageAddress);
    t.Field("zipAddress", &R::zipAddress);
    t.Field("onlineDate", &R::onlineDate);
    t.Field("thumbnailClipPos", &R::thumbnailClipPos);
    t.Field("categories", &R::categories);
  }
};

}  // namespace net
