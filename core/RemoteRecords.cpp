/*
 * Parses the JSON texts of the remote switches into their records and writes two of the records
 * back as JSON. Each ReadRecord overload passes ReadInto a lambda that names its keys; ReadInto
 * runs it over a Reader and a copy of the record. The Reader keeps one failure flag for the whole
 * record, so the calls need no checks between them and the flag is looked at once at the end.
 */
#include "core/RemoteRecords.h"

#include <nlohmann/json.hpp>

#include "platform/engine/CheckedNumber.h"

namespace core {

namespace {

using nlohmann::json;

// Reads the fields into a copy; the record changes only when all are good.
class Reader {
 public:
  // Exceptions are turned off for the parse: bad text gives a discarded value, which is no object,
  // so it fails just as valid JSON like [1] does.
  explicit Reader(const std::string& text) {
    doc_ = json::parse(text, nullptr, false);
    ok_ = doc_.is_object();
  }
  void Int(const char* key, int32_t& field) {
    if (!ok_ || !doc_.contains(key)) return;
    // Whole numbers that fit only: 18446744073709551615 is out of range, not -1.
    auto value = engine::JsonNumber<int32_t>(doc_[key]);
    if (!value) {
      ok_ = false;
      return;
    }
    field = *value;
  }
  void Text(const char* key, std::string& field) {
    if (!ok_ || !doc_.contains(key)) return;
    // A key present with null fails here too; only an absent key leaves the field alone.
    if (!doc_[key].is_string()) {
      ok_ = false;
      return;
    }
    field = doc_[key].get<std::string>();
  }
  bool ok() const { return ok_; }

 private:
  json doc_;
  bool ok_ = false;
};

// The copy starts from the caller's record, so absent keys keep its current values, not the
// struct's defaults. With {"open":0,"first_way":3} the copy's open becomes 0, then first_way
// fails, and the record keeps its old open.
template <class R, class F>
bool ReadInto(const std::string& text, R& record, F fields) {
  Reader reader(text);
  R copy = record;
  fields(reader, copy);
  if (!reader.ok()) return false;
  record = copy;
  return true;
}

}  // namespace

bool ReadRecord(const std::string& text, Remote_ScoringGuide& r) {
  return ReadInto(text, r, [](Reader& x, Remote_ScoringGuide& c) {
    x.Int("open", c.open);
    x.Text("first_way", c.first_way);
    x.Int("first_time", c.first_time);
    x.Int("less5", c.less5);
    x.Text("next_way", c.next_way);
    x.Int("next_time", c.next_time);
  });
}
bool ReadRecord(const std::string& text, Remote_FinishCount& r) {
  return ReadInto(text, r, [](Reader& x, Remote_FinishCount& c) {
    x.Int("open", c.open);
    x.Int("way", c.way);
    x.Int("location", c.location);
  });
}
// The switches are not limited to 0 and 1: a brush_open of 2 is stored, and is_brush_open() is
// then false because it tests for exactly 1.
bool ReadRecord(const std::string& text, Remote_ColoringEffect& r) {
  return ReadInto(text, r, [](Reader& x, Remote_ColoringEffect& c) {
    x.Int("open", c.open);
    x.Int("color_open", c.color_open);
    x.Int("brush_open", c.brush_open);
    x.Int("shock_open", c.shock_open);
  });
}
bool ReadRecord(const std::string& text, Remote_DoubleHintState& r) {
  return ReadInto(text, r, [](Reader& x, Remote_DoubleHintState& c) {
    x.Int("way", c.way);
    x.Int("wait_time", c.wait_time);
    x.Int("show_time", c.show_time);
    x.Int("limit_time", c.limit_time);
    x.Int("pattern", c.pattern);
  });
}
bool ReadRecord(const std::string& text, Remote_GiftShow& r) {
  return ReadInto(text, r, [](Reader& x, Remote_GiftShow& c) {
    x.Int("open", c.open);
    x.Int("region", c.region);
    x.Int("rate", c.rate);
    x.Int("first_pics", c.first_pics);
  });
}
bool ReadRecord(const std::string& text, Remote_BucketGiftShow& r) {
  return ReadInto(text, r, [](Reader& x, Remote_BucketGiftShow& c) {
    x.Int("open", c.open);
    x.Int("region", c.region);
    x.Int("rate", c.rate);
    x.Int("first_pics", c.first_pics);
    x.Int("condition", c.condition);
    x.Int("reward_num", c.reward_num);
  });
}
bool ReadRecord(const std::string& text, Remote_RetainShow& r) {
  return ReadInto(text, r, [](Reader& x, Remote_RetainShow& c) {
    x.Int("open", c.open);
    x.Int("rate", c.rate);
  });
}
bool ReadRecord(const std::string& text, Remote_WhichTestPlace& r) {
  return ReadInto(text, r, [](Reader& x, Remote_WhichTestPlace& c) {
    x.Int("testplace1", c.testplace1);
    x.Int("testplace2", c.testplace2);
  });
}
bool ReadRecord(const std::string& text, Remote_DefaultHighlight& r) {
  return ReadInto(text, r, [](Reader& x, Remote_DefaultHighlight& c) {
    x.Int("pattern", c.pattern);
    x.Text("color", c.color);
    x.Text("backcolor", c.backcolor);
    x.Int("size", c.size);
    x.Int("scale", c.scale);
  });
}
bool ReadRecord(const std::string& text, Remote_IsReplaceRv& r) {
  return ReadInto(text, r, [](Reader& x, Remote_IsReplaceRv& c) {
    x.Int("nofill_open", c.nofill_open);
    x.Int("value_open", c.value_open);
  });
}
bool ReadRecord(const std::string& text, Push_Open& r) {
  return ReadInto(text, r, [](Reader& x, Push_Open& c) {
    x.Int("afternoon", c.afternoon);
    x.Int("evening", c.evening);
  });
}

// Dumps compact text with the keys ReadRecord looks up, so the result reads back to the same
// values; a default record gives {"nofill_open":0,"value_open":0}.
std::string WriteRecord(const Remote_IsReplaceRv& r) {
  return json{{"nofill_open", r.nofill_open}, {"value_open", r.value_open}}.dump();
}
std::string WriteRecord(const Push_Open& r) { return json{{"afternoon", r.afternoon}, {"evening", r.evening}}.dump(); }

}  // namespace core
