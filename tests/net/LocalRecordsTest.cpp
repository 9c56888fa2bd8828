// The app's own JSON files: a picture package's detail.json and the offline
// picture lists, written compactly and read back.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "net/json/JsonBuiltinFormats.h"
#include "net/json/JsonFormat.h"
#include "net/records/DetailJson.h"
#include "net/records/LevelInfoExtendablePack.h"
#include "platform/engine/Clock.h"

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using net::JsonFormatException;
using net::LevelInfoExtendablePack;
using net::LevelInfoExtendablePackList;

// Covers the three text fields, unknown keys around them, absent values and a value of the wrong
// kind.
TEST(DetailJson, ReadsThePackageTextsAndIgnoresOtherKeys) {
  const char* text =
      R"({"center":"1,120.5,300,36|2,800,310.25,36|3,1500,1600,52","plans":["1#e53935|2,3#43a047"],"indices":["#e53935:1|#43a047:2"]})";
  auto detail = net::DetailJson::Read(text);
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->center, "1,120.5,300,36|2,800,310.25,36|3,1500,1600,52");
  // The outer braces build the optional and the inner ones its list, here holding a single text.
  EXPECT_EQ(detail->plans, (net::JsonTextArray{{"1#e53935|2,3#43a047"}}));
  EXPECT_EQ(detail->indices, (net::JsonTextArray{{"#e53935:1|#43a047:2"}}));

  std::string withVersion = text;
  // Position 1 is just after the opening brace. The inserted text ends in a comma, so "center"
  // follows as the next member and the document stays well formed. The result must equal the one
  // read without the extra keys.
  withVersion.insert(1, R"("version":3,"meta":{"tool":["x",1]},)");
  EXPECT_EQ(net::DetailJson::Read(withVersion), detail);

  // A document that is just null gives no record at all. An object with missing or null members
  // gives a record whose fields are absent, as the next lines show.
  EXPECT_EQ(net::DetailJson::Read("null"), std::nullopt);
  auto empty = net::DetailJson::Read(R"({"plans":null})");
  EXPECT_EQ(empty->center, std::nullopt);
  EXPECT_EQ(empty->plans, std::nullopt);
  EXPECT_THROW(net::DetailJson::Read(R"({"center":["a"]})"), JsonFormatException);
}

using PackPtr = std::shared_ptr<LevelInfoExtendablePack>;

// Field by field, the date with its kind: a written-then-read pack must come back whole.
void ExpectSamePack(const LevelInfoExtendablePack& a, const LevelInfoExtendablePack& b) {
  EXPECT_EQ(a.id, b.id);
  EXPECT_EQ(a.sizeType, b.sizeType);
  EXPECT_EQ(a.imageType, b.imageType);
  EXPECT_EQ(a.superscriptType, b.superscriptType);
  EXPECT_EQ(a.unlockType, b.unlockType);
  EXPECT_EQ(a.thumbnailImageAddress, b.thumbnailImageAddress);
  EXPECT_EQ(a.zipAddress, b.zipAddress);
  EXPECT_EQ(a.onlineDate.ticks, b.onlineDate.ticks);
  EXPECT_EQ(a.onlineDate.kind, b.onlineDate.kind);
  // Compares the bits, not the values: == would treat -0.0 and 0.0 as equal and would call a NaN
  // different from itself.
  EXPECT_EQ(std::bit_cast<uint32_t>(a.thumbnailClipPos), std::bit_cast<uint32_t>(b.thumbnailClipPos));
  EXPECT_EQ(a.categories, b.categories);
}

// Shared helpers for the picture-list tests. They go through the public list functions with a list
// of one, so every test also exercises the array around the pack.
class OfflineList : public ::testing::Test {
 protected:
  // The zone is global state that the date test replaces. Without this reset, later tests would
  // format local times with its last zone.
  void TearDown() override { engine::Clocks::Reset(); }

  // A pack with every field but categories filled in; that one stays absent, so the written form
  // shows a null next to real values.
  static LevelInfoExtendablePack Sample() {
    LevelInfoExtendablePack pack;
    pack.id = "0b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f";
    pack.sizeType = "wallpaper";
    pack.imageType = "colored";
    pack.superscriptType = 7;
    pack.unlockType = 4;
    pack.thumbnailImageAddress = "https://127.0.0.1:8443/thumbnail/0b7c2d4e.jpg";
    pack.zipAddress = "https://127.0.0.1:8443/zip/0b7c2d4e.zip";
    pack.onlineDate = DateTime::FromParts(2023, 11, 15, 6, 13, 20, DateTimeKind::Utc);
    // The sum is halved in integers: 401 / 2 gives 200, and 200 / 2180.0f is written as
    // 0.09174312. Halving in floating point would give 200.5 and a different text.
    pack.thumbnailClipPos = ((100 + 301) / 2) / 2180.0f;
    return pack;
  }

  // Copies the pack into a shared pointer, since the list holds its packs that way; the caller's
  // pack is left alone.
  static std::string WriteOne(const LevelInfoExtendablePack& pack) {
    return net::WriteLevelInfoExtendablePackList(
        LevelInfoExtendablePackList{{std::make_shared<LevelInfoExtendablePack>(pack)}});
  }

  // Reads a list that must hold exactly one non-null pack and returns a copy, so the result
  // outlives the list.
  static LevelInfoExtendablePack ReadOne(const std::string& text) {
    auto list = net::ReadLevelInfoExtendablePackList(text);
    EXPECT_TRUE(list && list->size() == 1 && list->front() != nullptr);
    return *list->front();
  }
};

// Fixes the exact text: member order, spelling of numbers and dates, and nulls. A change to any of
// these changes the stored files, even if the reader still accepts them.
TEST_F(OfflineList, WritesTheStoredFormByteForByte) {
  EXPECT_EQ(
      WriteOne(Sample()),
      R"([{"id":"0b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f","sizeType":"wallpaper","imageType":"colored",)"
      R"("superscriptType":7,"unlockType":4,"thumbnailImageAddress":"https://127.0.0.1:8443/thumbnail/0b7c2d4e.jpg",)"
      R"("zipAddress":"https://127.0.0.1:8443/zip/0b7c2d4e.zip","onlineDate":"2023-11-15T06:13:20Z",)"
      R"("thumbnailClipPos":0.09174312,"categories":null}])");

  // Apart from superscriptType, this pack keeps its defaults. The zero date is written as the
  // first moment of year 1 with no zone mark, and a clip position of zero as a bare 0.
  LevelInfoExtendablePack fresh;
  fresh.superscriptType = -1;
  EXPECT_EQ(WriteOne(fresh), R"([{"id":null,"sizeType":null,"imageType":null,"superscriptType":-1,"unlockType":0,)"
                             R"("thumbnailImageAddress":null,"zipAddress":null,"onlineDate":"0001-01-01T00:00:00",)"
                             R"("thumbnailClipPos":0,"categories":null}])")
      << "every field is written, absent ones as null";

  // std::in_place makes a list that is present but empty, written as []. An absent list is written
  // as null, so the two stay apart in the file.
  EXPECT_EQ(net::WriteLevelInfoExtendablePackList(LevelInfoExtendablePackList{std::in_place}), "[]");
  EXPECT_EQ(net::WriteLevelInfoExtendablePackList(std::nullopt), "null");
  // The first seven characters are enough to show that a null pack keeps its place in the array as
  // null and that the next pack follows as an object.
  EXPECT_EQ(net::WriteLevelInfoExtendablePackList(
                LevelInfoExtendablePackList{{nullptr, std::make_shared<LevelInfoExtendablePack>(Sample())}})
                .substr(0, 7),
            "[null,{");
}

// Writes a list mixing a full pack, a null, a pack with other values and a default pack, then
// reads it back and compares field by field.
TEST_F(OfflineList, WrittenListsReadBackWhole) {
  LevelInfoExtendablePack a = Sample();
  LevelInfoExtendablePack b = Sample();
  b.id = "tempLevel_2";
  b.categories = "Characters,For You";
  b.thumbnailClipPos = 0.5f;
  // A leap day, plus 42 ticks of 100 nanoseconds, so both the calendar check and the fraction of a
  // second have to survive the trip.
  b.onlineDate = DateTime::FromParts(2024, 2, 29, 23, 59, 59).AddTicks(42);  // unspecified
  b.superscriptType = 0;
  b.unlockType = 1;
  LevelInfoExtendablePackList list{{std::make_shared<LevelInfoExtendablePack>(a), nullptr,
                                    std::make_shared<LevelInfoExtendablePack>(b),
                                    std::make_shared<LevelInfoExtendablePack>()}};

  std::string text = net::WriteLevelInfoExtendablePackList(list);
  // The ordered variant keeps members in file order; plain nlohmann::json sorts them by key and
  // would not reproduce the text. dump() without an indent adds no white space, so equality proves
  // that the text is compact.
  EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(), text) << "compact: no white space outside the texts";
  EXPECT_NE(text.find(R"("thumbnailClipPos":0.5,)"), std::string::npos);
  LevelInfoExtendablePackList back = net::ReadLevelInfoExtendablePackList(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 4u);
  ExpectSamePack(*(*back)[0], a);
  EXPECT_EQ((*back)[1], nullptr);
  ExpectSamePack(*(*back)[2], b);
  ExpectSamePack(*(*back)[3], LevelInfoExtendablePack{});
  EXPECT_EQ((*back)[3]->categories, std::nullopt) << "absent stays absent, not empty";
  // Writing what was read must give the same bytes, so loading and saving a list repeatedly does
  // not make it drift.
  EXPECT_EQ(net::WriteLevelInfoExtendablePackList(back), text);

  EXPECT_EQ(net::ReadLevelInfoExtendablePackList("[]"), std::vector<PackPtr>{});
  EXPECT_EQ(net::ReadLevelInfoExtendablePackList("null"), std::nullopt);
}

TEST_F(OfflineList, MissingAndNullKeysTakeThePackDefaults) {
  // The "future" key is unknown and must be skipped with its nested value, while the two nulls
  // must act as if their keys were missing.
  LevelInfoExtendablePack pack =
      ReadOne(R"([{"id":"x","future":{"a":[1]},"thumbnailClipPos":null,"onlineDate":null}])");
  EXPECT_EQ(pack.id, "x");
  EXPECT_EQ(pack.thumbnailClipPos, 0.0f) << "the pack's default, not the record's 0.5";
  EXPECT_EQ(pack.onlineDate.ticks, 0);
  EXPECT_EQ(pack.onlineDate.kind, DateTimeKind::Unspecified);
  // In order: a number for a date, a date without a time, a text for a float, a number beyond the
  // largest float (about 3.4e38), an int written with a fraction, and an object where the list
  // belongs. One bad value fails the whole list instead of falling back to a default.
  for (const char* text :
       {R"([{"onlineDate":1700000000}])", R"([{"onlineDate":"2023-11-15"}])", R"([{"thumbnailClipPos":"0.5"}])",
        R"([{"thumbnailClipPos":1e39}])", R"([{"unlockType":4.0}])", R"({"id":"x"})"})
    EXPECT_THROW(net::ReadLevelInfoExtendablePackList(text), JsonFormatException) << text;
}

TEST_F(OfflineList, FloatsAreTheShortestTextThatReadsBackTheSameFloat) {
  // One third needs eight digits to come back as the same float, while -2 and 16777216 get no
  // decimal point. JSON has no spelling for infinity or NaN, so those two are written as 0.5
  // instead of making the file unreadable.
  struct Case {
    float value;
    const char* text;
  } cases[] = {{0.5f, "0.5"},
               {0.1f, "0.1"},
               {1.0f / 3, "0.33333334"},
               {-2.0f, "-2"},
               {1e-7f, "1e-07"},
               {16777216.0f, "16777216"},
               {3.4028235e38f, "3.4028235e+38"},
               {1.0f / 0.0f, "0.5"},
               {std::nanf(""), "0.5"}};
  for (const Case& c : cases) {
    LevelInfoExtendablePack pack;
    pack.thumbnailClipPos = c.value;
    std::string text = WriteOne(pack);
    // The key in front and the comma behind pin the whole number; without the comma, 0.5 would
    // also match a longer text such as 0.51.
    std::string expected = std::string("\"thumbnailClipPos\":") + c.text + ",";
    EXPECT_NE(text.find(expected), std::string::npos) << c.text << " in " << text;
  }
  // Any finite float survives the trip exactly.
  std::mt19937 random(20240101);
  for (int i = 0; i < 20000; ++i) {
    // Uses 32 random bits as a float, which spreads the samples over all exponents and both signs,
    // very small values included. The fixed seed gives the same sequence on every run.
    float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
    // Infinities and NaNs are written as 0.5, so they cannot come back bit for bit.
    if (!std::isfinite(value)) continue;
    LevelInfoExtendablePack pack;
    pack.thumbnailClipPos = value;
    float back = ReadOne(WriteOne(pack)).thumbnailClipPos;
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << WriteOne(pack);
  }
}

// A zone with a summer offset, so the written offset must be the one at that time.
class SummerTimeZone : public engine::TimeZone {
 public:
  // The start second belongs to summer and the end second does not. Summer is two hours ahead of
  // UTC, the rest of the time one hour.
  int OffsetSecondsAt(int64_t unixSeconds) const override {
    // 2024-03-31T01:00:00Z to 2024-10-27T01:00:00Z is summer.
    return unixSeconds >= 1711846800 && unixSeconds < 1729990800 ? 7200 : 3600;
  }
  std::string Name() const override { return "summer"; }
};

// Checks the three kinds: UTC is written with Z, unspecified with no mark, and local with the
// zone's offset. Reading must restore the kind as well as the time.
TEST_F(OfflineList, DateTimesKeepTheirKindAndInstant) {
  using net::JsonDateTimeFormat;
  const DateTime utc = DateTime::FromParts(2023, 11, 15, 6, 13, 20, DateTimeKind::Utc);
  EXPECT_EQ(JsonDateTimeFormat::Format(utc), "2023-11-15T06:13:20Z");
  // A tick is 100 nanoseconds, so a single one needs the seventh decimal. A whole second, as
  // above, is written with no fraction at all.
  EXPECT_EQ(JsonDateTimeFormat::Format(utc.AddTicks(1)), "2023-11-15T06:13:20.0000001Z");
  EXPECT_EQ(JsonDateTimeFormat::Format(utc.AddTicks(1234567)), "2023-11-15T06:13:20.1234567Z");
  EXPECT_EQ(JsonDateTimeFormat::Format(DateTime{utc.ticks, DateTimeKind::Unspecified}), "2023-11-15T06:13:20");
  EXPECT_EQ(JsonDateTimeFormat::Format(DateTime{}), "0001-01-01T00:00:00");
  EXPECT_EQ(JsonDateTimeFormat::Format(DateTime::FromParts(9999, 12, 31, 23, 59, 59).AddTicks(9999999)),
            "9999-12-31T23:59:59.9999999");
  // Zero ticks is the first moment of year 1. One tick earlier has no four-digit year to write, so
  // it is refused.
  EXPECT_THROW(JsonDateTimeFormat::Format(DateTime{-1}), JsonFormatException);

  for (const DateTime& value : {utc, utc.AddTicks(1), DateTime{utc.ticks + 5, DateTimeKind::Unspecified}, DateTime{}}) {
    DateTime back = JsonDateTimeFormat::Parse(JsonDateTimeFormat::Format(value));
    EXPECT_EQ(back.ticks, value.ticks);
    EXPECT_EQ(back.kind, value.kind);
  }

  // 5 * 3600 + 1800 seconds is +05:30, an offset with minutes, so dropping them would be noticed.
  engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(5 * 3600 + 1800));
  const DateTime local = DateTime::FromParts(2024, 7, 1, 12, 0, 0, DateTimeKind::Local);
  // Taken while the +05:30 zone is still set, because a local time's instant depends on the
  // current zone. Noon here is 06:30 UTC.
  const int64_t instant = local.ToUnixMillis();
  EXPECT_EQ(JsonDateTimeFormat::Format(local), "2024-07-01T12:00:00+05:30");
  LevelInfoExtendablePack pack;
  pack.onlineDate = local;
  std::string written = WriteOne(pack);
  DateTime back = ReadOne(written).onlineDate;
  EXPECT_EQ(back.kind, DateTimeKind::Local);
  EXPECT_EQ(back.ticks, local.ticks);

  // Read in another zone, the same instant comes back as that zone's local time.
  engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(-(3 * 3600 + 1800)));
  back = ReadOne(written).onlineDate;
  EXPECT_EQ(back.kind, DateTimeKind::Local);
  EXPECT_EQ(back.ToUnixMillis(), instant);
  // 06:30 UTC less three and a half hours is 03:00 on the same day.
  EXPECT_EQ(JsonDateTimeFormat::Format(back), "2024-07-01T03:00:00-03:30");

  // With this zone the offset must be looked up for the date being written: January gets +01:00
  // and July +02:00, whatever the date of the run.
  engine::Clocks::SetZone(std::make_shared<SummerTimeZone>());
  EXPECT_EQ(JsonDateTimeFormat::Format(DateTime::FromParts(2024, 1, 10, 8, 0, 0, DateTimeKind::Local)),
            "2024-01-10T08:00:00+01:00");
  EXPECT_EQ(JsonDateTimeFormat::Format(DateTime::FromParts(2024, 7, 10, 8, 0, 0, DateTimeKind::Local)),
            "2024-07-10T08:00:00+02:00");
  EXPECT_EQ(JsonDateTimeFormat::Parse("2024-07-10T06:00:00Z").ToLocalTime().Hour(), 8);
  EXPECT_EQ(JsonDateTimeFormat::Parse("2024-07-10T08:00:00+02:00").Hour(), 8);
}

TEST(JsonDateTime, OtherFormsAreFormatErrors) {
  // Among the near misses are a point without digits, eight decimals, an offset without its colon
  // or with seconds, a lower-case z, a 29 February outside a leap year, hour 24 and year 0.
  // Midnight on the first day of year 1 at +01:00 falls an hour before the earliest time that can
  // be held.
  for (const char* text :
       {"", "2023-11-15", "2023-11-15 06:13:20", "2023-11-15T06:13:20.Z", "2023-11-15T06:13:20.12345678Z",
        "2023-11-15T06:13:20+0530", "2023-11-15T06:13:20+05:30:00", "2023-11-15T06:13:20z", "2023-13-01T00:00:00",
        "2023-02-29T00:00:00", "2023-11-15T24:00:00", "0000-01-01T00:00:00", "+2023-11-15T06:13:20",
        "0001-01-01T00:00:00+01:00", "2023-11-15T06:13:20+15:00"})
    EXPECT_THROW(net::JsonDateTimeFormat::Parse(text), JsonFormatException) << text;
  // The digits are a decimal fraction, not a tick count: .5 is half a second, or 5,000,000 ticks.
  // The remainder drops the whole seconds.
  EXPECT_EQ(net::JsonDateTimeFormat::Parse("2023-11-15T06:13:20.5Z").ticks % DateTime::TicksPerSecond, 5'000'000);
}

TEST_F(OfflineList, TextIsEscapedSoAnyJsonReaderReadsItBack) {
  LevelInfoExtendablePack pack;
  pack.id = "q\"b\\s/\x01\x1f\n\r\t\b\f é 完成 😀";
  std::string text = WriteOne(pack);
  EXPECT_NE(text.find(R"("id":"q\"b\\s/\u0001\u001f\n\r\t\u0008\u000c é 完成 😀")"), std::string::npos) << text;
  EXPECT_EQ(ReadOne(text).id, pack.id);
  // A second, independent parser must decode the same text, so a mistake shared by this writer and
  // its own reader cannot hide.
  EXPECT_EQ(nlohmann::json::parse(text)[0]["id"].get<std::string>(), *pack.id);

  // The byte C3 opens a two-byte UTF-8 sequence, but a space follows it, so the text is not valid
  // UTF-8 and writing must throw.
  pack.id = std::string("bad \xC3 byte");
  EXPECT_THROW(WriteOne(pack), JsonFormatException) << "a file no reader could read back is never produced";
}

}  // namespace
