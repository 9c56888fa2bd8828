// The stored records byte for byte, and what the reader does with short,
// long, damaged and hostile input.

#include <gtest/gtest.h>

#include "data/records/formats/MessagePackSerializer.h"
#include "data/records/formats/RecordFormatters.h"
#include "tests/data/TestBytes.h"

namespace data {
namespace {

using test::Ascii;
using test::Concat;
using test::Hex;
using test::ToHex;

// Fixes the stored MessagePack form of the picture, progress and achievement records, in both
// directions. Sample records are built twice, as objects and as handwritten bytes, and the tests
// compare the two, read the bytes back, and then shorten, extend or damage them. Records are
// arrays whose elements are known by position alone, so a changed field order or number width
// breaks files already stored. Unusable input has one expected outcome, the serializer's own
// exception, while missing trailing fields and extra elements are accepted.
template <class T>
std::string Bytes(const T& value) {
  return ToHex(MessagePackSerializer::Serialize(value));
}

engine::DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return engine::DateTime::FromParts(y, mo, d, h, mi, s, engine::DateTimeKind::Utc);
}

// The first built-in picture's record.
std::shared_ptr<LevelInfoExtendable> FirstBuiltIn() {
  auto level = std::make_shared<LevelInfoExtendable>("6d848512-8671-3f12-9e8a-fabc015aea3d");
  level->sizeType = "normal";
  level->imageType = "colored";
  level->superscriptType = LevelInfoSuperscriptTypeEnum::New;
  level->unlockType = LevelInfoUnlockEnum::None;
  level->thumbnailImageAddress = "aa_img_63ca1addba02b2de5c638e68a995948150414a47.jpg";
  level->zipAddress = "aa_zip_6d26eda9b14a08945654c496c709d79d8db46a18.txt";
  // 08:00 UTC has no fraction of a second, so it takes the 4-byte timestamp seen at the end of the
  // expected bytes.
  level->onlineDate = Utc(2023, 10, 1, 8);
  level->thumbnailClipPos = 0.5f;
  return level;
}

std::vector<uint8_t> FirstBuiltInBytes() {
  // Ten elements in field order. The two texts of 51 characters and the 36-character id are too
  // long for a one-byte header, so a length byte precedes them (33 and 24 in hex). The C0 before
  // the date is the tag, which is not set.
  return Concat({Hex("9A D9 24"), Ascii("6d848512-8671-3f12-9e8a-fabc015aea3d"), Hex("A6"), Ascii("normal"), Hex("A7"),
                 Ascii("colored"), Hex("01 01 D9 33"), Ascii("aa_img_63ca1addba02b2de5c638e68a995948150414a47.jpg"),
                 Hex("D9 33"), Ascii("aa_zip_6d26eda9b14a08945654c496c709d79d8db46a18.txt"),
                 Hex("C0 D6 FF 65 19 27 00 CA 3F 00 00 00")});
}

std::shared_ptr<LevelProgressExtendable> SamplePictureProgress() {
  auto progress = std::make_shared<LevelProgressExtendable>();
  progress->playTime = 75;
  progress->percentage = 40;
  progress->plans = std::make_shared<LevelProgressExtendable::PlanArray>(LevelProgressExtendable::PlanArray{
      std::make_shared<PlanInfo>(PlanInfo{1, "#e53935", std::make_shared<std::vector<int32_t>>(std::vector{1})}),
      std::make_shared<PlanInfo>(PlanInfo{2, "#43a047", std::make_shared<std::vector<int32_t>>(std::vector{2, 3})})});
  progress->areas = std::make_shared<LevelProgressExtendable::AreaArray>(LevelProgressExtendable::AreaArray{
      std::make_shared<AreaInfo>(AreaInfo{1, 36, 120.5f, 300}),
      std::make_shared<AreaInfo>(AreaInfo{2, 36, 800, 310.25f}),
      std::make_shared<AreaInfo>(AreaInfo{3, 52, 1500, 1600})});
  progress->previousOperation = std::make_shared<std::vector<int32_t>>(std::vector{1, 3});
  progress->levelInfo = FirstBuiltIn();
  progress->favourite = true;
  return progress;
}

std::vector<uint8_t> SamplePictureProgressBytes() {
  // Eight elements: play time 75 (4B), percentage 40 (28), plans, areas, previous operation,
  // picture, and two flags. The favourite flag is the last one, so its C3 follows the C2 of the
  // watermark flag.
  return Concat({Hex("98 4B 28"
                     "92 93 01 A7 23 65 35 33 39 33 35 91 01  93 02 A7 23 34 33 61 30 34 37 92 02 03"
                     "93 94 01 CA 42 10 00 00 CA 42 F1 00 00 CA 43 96 00 00"
                     "   94 02 CA 42 10 00 00 CA 44 48 00 00 CA 43 9B 20 00"
                     "   94 03 CA 42 50 00 00 CA 44 BB 80 00 CA 44 C8 00 00"
                     "92 01 03"),
                 FirstBuiltInBytes(), Hex("C2 C3")});
}

TEST(MessagePackFormats, IntegersTakeTheShortestForm) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "00"},          {127, "7F"},          {-1, "FF"},          {-32, "E0"},
      {-33, "D0 DF"},     {-128, "D0 80"},      {128, "CC 80"},      {255, "CC FF"},
      {256, "CD 01 00"},  {-129, "D1 FF 7F"},   {-32768, "D1 80 00"}, {-32769, "D2 FF FF 7F FF"},
      {65535, "CD FF FF"}, {65536, "CE 00 01 00 00"}, {2147483647, "CE 7F FF FF FF"},
      {-2147483647 - 1, "D2 80 00 00 00"},
  };
  for (auto [value, bytes] : cases) {
    // The enumerations merely carry a bare integer through the serializer: one type writes it and
    // another reads it back. Non-negative values use the unsigned forms (128 is CC 80) and
    // negative ones the signed forms (-33 is D0 DF).
    EXPECT_EQ(Bytes(static_cast<LevelInfoSuperscriptTypeEnum>(value)), bytes) << value;
    EXPECT_EQ(static_cast<int32_t>(MessagePackSerializer::Deserialize<LevelInfoUnlockEnum>(Hex(bytes))), value);
  }
}

TEST(MessagePackFormats, DateTimesTakeTheShortestTimestampForm) {
  // Whole seconds that fit 32 bits take 4 bytes. Half a second (5,000,000 ticks of 100 ns) needs
  // the 8-byte form, and so does the year 2200, whose seconds exceed 32 bits. The default date
  // lies before 1970, so its negative seconds need the 12-byte form.
  const std::pair<engine::DateTime, const char*> cases[] = {
      {Utc(2023, 10, 1, 8), "D6 FF 65 19 27 00"},
      {Utc(2023, 10, 1, 8).AddTicks(5'000'000), "D7 FF 77 35 94 00 65 19 27 00"},
      {engine::DateTime{}, "C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00"},
      {Utc(2200, 1, 1), "D7 FF 00 00 00 01 B0 9E 19 00"},
  };
  for (const auto& [date, bytes] : cases) {
    MessagePackWriter writer;
    writer.WriteDateTime(date);
    EXPECT_EQ(ToHex(writer.Bytes()), bytes);
    auto handle = msgpack::unpack(reinterpret_cast<const char*>(Hex(bytes).data()), Hex(bytes).size());
    const auto read = mpk::ReadDateTime(handle.get());
    EXPECT_EQ(read.ticks, date.ticks);
    // The stored form carries no kind, so a date reads back as UTC.
    EXPECT_EQ(read.kind, engine::DateTimeKind::Utc);
  }
}

TEST(MessagePackFormats, LocalTimesAreStoredAsUtc) {
  // Two hours ahead of UTC, 10:00 local is 08:00 UTC, the same moment and the same bytes as in the
  // built-in picture.
  engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(2 * 3600));
  MessagePackWriter writer;
  writer.WriteDateTime(engine::DateTime::FromParts(2023, 10, 1, 10, 0, 0, engine::DateTimeKind::Local));
  // The zone is global; it is put back before the check, so other tests do not inherit it.
  engine::Clocks::Reset();
  EXPECT_EQ(ToHex(writer.Bytes()), "D6 FF 65 19 27 00");
}

TEST(MessagePackFormats, RecordsMatchTheirStoredBytes) {
  auto minimal = std::make_shared<LevelProgressExtendable>();
  minimal->playTime = 300;
  minimal->percentage = 100;
  // 300 is CD 01 2C and 100 is 64. The four missing parts are written as nil, because leaving them
  // out would shift the flags behind them.
  EXPECT_EQ(Bytes(minimal), "98 CD 01 2C 64 C0 C0 C0 C0 C2 C2");

  auto plan = std::make_shared<PlanInfo>(PlanInfo{1, "#ff0000", std::make_shared<std::vector<int32_t>>(std::vector{1, 2})});
  EXPECT_EQ(Bytes(plan), "93 01 A7 23 66 66 30 30 30 30 92 01 02");
  EXPECT_EQ(Bytes(std::make_shared<AreaInfo>(AreaInfo{12, 33, 100.5f, 40})),
            "94 0C CA 42 04 00 00 CA 42 C9 00 00 CA 42 20 00 00");

  EXPECT_EQ(Bytes(FirstBuiltIn()), ToHex(FirstBuiltInBytes()));
  EXPECT_EQ(FirstBuiltInBytes().size(), 174u);

  EXPECT_EQ(Bytes(SamplePictureProgress()), ToHex(SamplePictureProgressBytes()));
  EXPECT_EQ(SamplePictureProgressBytes().size(), 260u);

  auto favouriteOnly = std::make_shared<LevelProgressExtendable>();
  // A percentage of -1 is written as the single byte FF.
  favouriteOnly->percentage = -1;
  favouriteOnly->favourite = true;
  favouriteOnly->levelInfo = FirstBuiltIn();
  EXPECT_EQ(Bytes(favouriteOnly), ToHex(Concat({Hex("98 00 FF C0 C0 C0"), FirstBuiltInBytes(), Hex("C2 C3")})));

  // As the registry makes it before the file is read: every text nil, the enumerations 0, the default date.
  auto idOnly = std::make_shared<LevelInfoExtendable>("abc");
  EXPECT_EQ(Bytes(idOnly), "9A A3 61 62 63 C0 C0 00 00 C0 C0 C0 C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00 CA 3F 00 00 00");
}

TEST(MessagePackFormats, RecordsReadBackField_for_field) {
  auto read = MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(SamplePictureProgressBytes());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->playTime, 75);
  EXPECT_EQ(read->percentage, 40);
  ASSERT_TRUE(read->plans);
  ASSERT_EQ(read->plans->size(), 2u);
  EXPECT_EQ((*read->plans)[1]->fillColor, "#43a047");
  EXPECT_EQ(*(*read->plans)[1]->indices, (std::vector<int32_t>{2, 3}));
  ASSERT_EQ(read->areas->size(), 3u);
  EXPECT_EQ((*read->areas)[1]->centerY, 310.25f);
  EXPECT_EQ(*read->previousOperation, (std::vector<int32_t>{1, 3}));
  ASSERT_TRUE(read->levelInfo);
  EXPECT_EQ(read->levelInfo->id, "6d848512-8671-3f12-9e8a-fabc015aea3d");
  // Nil reads back as no value, which is not the same as an empty text.
  EXPECT_FALSE(read->levelInfo->tag.has_value());
  EXPECT_EQ(read->levelInfo->onlineDate.ticks, Utc(2023, 10, 1, 8).ticks);
  EXPECT_TRUE(read->favourite);
  EXPECT_FALSE(read->resultNoWatermark);
  // Writing what was read gives the same bytes.
  EXPECT_EQ(Bytes(read), ToHex(SamplePictureProgressBytes()));

  auto minimal = MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(
      Hex("98 CD 01 2C 64 C0 C0 C0 C0 C2 C2"));
  // Nil lists come back as null pointers and not as empty lists, so readers must check them first.
  EXPECT_FALSE(minimal->plans);
  EXPECT_FALSE(minimal->levelInfo);
  // A lone nil is a valid record file and gives a null record without an exception.
  EXPECT_FALSE(MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(Hex("C0")));
}

TEST(MessagePackFormats, ShortAndLongRecordArraysKeepDefaultsAndSkipExtras) {
  // Nine elements: no clip position, which keeps the constructor's 0.5.
  auto nine = FirstBuiltInBytes();
  // The header must say nine as well; with ten declared, the shortened data would count as cut
  // off.
  nine[0] = 0x99;
  // Five bytes are the clip position: one type byte and a 4-byte float.
  nine.resize(nine.size() - 5);
  auto level = MessagePackSerializer::Deserialize<std::shared_ptr<LevelInfoExtendable>>(nine);
  EXPECT_EQ(level->thumbnailClipPos, 0.5f);
  EXPECT_EQ(level->zipAddress, "aa_zip_6d26eda9b14a08945654c496c709d79d8db46a18.txt");

  // A seventh element, of any kind, is skipped.
  auto achievement = MessagePackSerializer::Deserialize<std::shared_ptr<AchievementRecord>>(
      Hex("97 03 C2 02 04 C3 C3 82 A1 61 C0 A1 62 93 01 02 03"));
  // The elements are 3, false, 2, 4, true, true and then a map that holds an array. The reader has
  // to step over the whole nested value.
  EXPECT_EQ(achievement->currentProgress(), 3);
  EXPECT_FALSE(achievement->claimed());
  EXPECT_EQ(achievement->currentTask, 2);
  EXPECT_EQ(achievement->rewardTask, 4);
  EXPECT_TRUE(achievement->completed);
  EXPECT_TRUE(achievement->rewardCompleted);

  // An empty array keeps every default: claimed, at task 1 and reward task 1.
  auto fresh = MessagePackSerializer::Deserialize<std::shared_ptr<AchievementRecord>>(Hex("90"));
  EXPECT_TRUE(fresh->claimed());
  EXPECT_EQ(fresh->currentProgress(), 0);
  EXPECT_EQ(fresh->currentTask, 1);
  EXPECT_EQ(fresh->rewardTask, 1);

  // Enumeration numbers are not checked.
  auto progress = MessagePackSerializer::Deserialize<std::shared_ptr<LevelInfoExtendable>>(Hex("95 A1 78 C0 C0 63 04"));
  // Hex 63 is 99, which is kept as it came, so code that switches on the value must cope with
  // unknown numbers.
  EXPECT_EQ(static_cast<int32_t>(progress->superscriptType), 99);
  EXPECT_EQ(static_cast<int32_t>(progress->unlockType), 4);

  // Float 64 and any integer width that fits are accepted.
  auto area = MessagePackSerializer::Deserialize<std::shared_ptr<AreaInfo>>(
      Hex("92 D3 00 00 00 00 00 00 00 0C CB 40 40 80 00 00 00 00 00"));
  // The 12 was stored in eight bytes; what counts is whether the value fits, not the width it was
  // written in.
  EXPECT_EQ(area->index, 12);
  EXPECT_EQ(area->fontSize, 33.0f);
}

TEST(MessagePackFormats, AchievementFilesAndTheShowedList) {
  EXPECT_EQ(Bytes(StringArray{"module1", "module3"}), "92 A7 6D 6F 64 75 6C 65 31 A7 6D 6F 64 75 6C 65 33");
  auto first = std::make_shared<AchievementRecord>();
  first->SetStored(3, true);
  first->currentTask = 2;
  AchievementRecordArray values{first, std::make_shared<AchievementRecord>()};
  // Six elements each: progress, claimed, current task, reward task, completed, reward completed.
  // The second record shows the defaults, 0, claimed, 1 and 1.
  EXPECT_EQ(Bytes(values), "92 96 03 C3 02 01 C2 C2 96 00 C3 01 01 C2 C2");
  EXPECT_EQ(Bytes(AchievementRecordArray{nullptr}), "91 C0");

  auto read = MessagePackSerializer::Deserialize<AchievementRecordArray>(Hex("92 96 03 C3 02 01 C2 C2 C0"));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0]->currentTask, 2);
  // A nil entry stays a null pointer in its place and is not replaced by a default record.
  EXPECT_FALSE(read[1]);

  const std::string id = "f7890dc8-2ea8-36d3-aef2-f7898b06bf46";
  EXPECT_EQ(Bytes(StringArray{id}), ToHex(Concat({Hex("91 D9 24"), Ascii(id)})));
  EXPECT_EQ(MessagePackSerializer::Deserialize<StringArray>(Concat({Hex("91 D9 24"), Ascii(id)})), StringArray{id});
  // Each byte prints as two digits and a space, so 8 characters cover three bytes. 40 (hex 28)
  // fits a one-byte length, while 300 (01 2C) needs two.
  EXPECT_EQ(Bytes(StringArray{std::string(40, 'x')}).substr(0, 8), "91 D9 28");
  EXPECT_EQ(Bytes(StringArray{std::string(300, 'x')}).substr(0, 11), "91 DA 01 2C");
}

TEST(MessagePackFormats, EveryCutShortRecordIsAnErrorNotACrash) {
  const auto full = SamplePictureProgressBytes();
  // The loop stops one byte short of the full record, so lengths 0 to 259 are tried, and cuts fall
  // inside numbers, texts and nested arrays alike.
  for (size_t n = 0; n < full.size(); ++n) {
    std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
    EXPECT_THROW(MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(prefix),
                 MessagePackSerializationException)
        << n << " bytes";
  }
}

TEST(MessagePackFormats, DamagedInputFailsTheRead) {
  const char* cases[] = {
      "98 A1 31",                          // a text where playTime is
      "98 CE 80 00 00 00",                 // playTime beyond int32
      "98 00 00 C0 C0 C0 C0 00",           // an int where a bool is
      "93 01 C4 01 23 C0",                 // bin where fillColor is
      "93 01 A1 23 81 01 02",              // a map where indices are
      "94 01 A1 23",                       // a text where a float is
      "DD FF FF FF FF 00",                 // 4 billion elements declared, one byte present
      "DB FF FF FF F0 41",                 // a text longer than the data
      "9A A1 78 C0 C0 00 00 C0 C0 C0 D6 00 65 19 27 00",              // ext type 0, not a timestamp
      "9A A1 78 C0 C0 00 00 C0 C0 C0 D7 FF FF FF FF FF 00 00 00 00",  // nanoseconds above 999,999,999
      "9A A1 78 C0 C0 00 00 C0 C0 C0 C7 0C FF 00 00 00 00 7F FF FF FF FF FF FF FF",  // year beyond 9999
      "9A A1 78 C0 C0 00 00 C0 C0 C0 C7 03 FF 00 00 00",              // a 3-byte timestamp
      "C1",                                // a never-used code
  };
  for (const char* bytes : cases) {
    // Whatever the damage, callers have a single exception type to handle.
    EXPECT_THROW(MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(Hex(bytes)),
                 MessagePackSerializationException)
        << bytes;
  }
  // A text list does not accept nil as an entry, unlike the achievement array, where it reads as
  // null.
  EXPECT_THROW(MessagePackSerializer::Deserialize<StringArray>(Hex("92 A1 61 C0")), MessagePackSerializationException);
}

TEST(MessagePackFormats, NestingBeyondTheLimitFails) {
  // A skipped element counts against the limit as well.
  auto nested = [](int depth) {
    std::vector<uint8_t> bytes{0x98, 0x00, 0x00, 0xC0, 0xC0, 0xC0, 0xC0, 0xC2, 0xC2};
    // The header now declares nine elements, so the nested arrays built below become an extra one
    // that the reader skips.
    bytes[0] = 0x99;
    // The record itself is level 1, so the loop adds depth - 1 arrays of one element. nested(32)
    // has 31 of them and just passes; nested(33) is one too deep.
    for (int i = 1; i < depth; ++i) bytes.push_back(0x91);
    bytes.push_back(0xC0);
    return bytes;
  };
  EXPECT_NO_THROW(MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(nested(32)));
  EXPECT_THROW(MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(nested(33)),
               MessagePackSerializationException);
  // A header byte is enough to open a level, so a small file can declare 100,000 of them. The read
  // must end in the exception and not use up the stack.
  std::vector<uint8_t> deep(100000, 0x91);
  EXPECT_THROW(MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(deep),
               MessagePackSerializationException);
}

TEST(MessagePackFormats, TrailingBytesAfterTheRecordAreIgnored) {
  auto read = MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(
      Hex("98 CD 01 2C 64 C0 C0 C0 C0 C2 C2 FF FF"));
  // The reader stops after the eighth element and does not report the two bytes left over.
  EXPECT_EQ(read->playTime, 300);
}

}  // namespace
}  // namespace data
