// The id collections byte for byte, and the strict reader.

#include <gtest/gtest.h>

#include "data/records/formats/NrbfCollections.h"
#include "tests/data/TestBytes.h"

namespace data {
namespace {

using test::Hex;
using test::ToHex;

// Seventeen bytes: a record type of 0, then four little-endian 32-bit numbers, which are root id
// 1, header id -1, and version 1 and 0. Expected files below append their array record and the
// closing 0B to it.
constexpr const char* kHeader = "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00";

TEST(NrbfCollections, WritesTheCheckedExamples) {
  EXPECT_EQ(ToHex(NrbfCollections::WriteStrings({"abc"})),
            std::string(kHeader) + " 11 01 00 00 00 01 00 00 00 06 02 00 00 00 03 61 62 63 0B");
  EXPECT_EQ(ToHex(NrbfCollections::WriteStrings({})), std::string(kHeader) + " 11 01 00 00 00 00 00 00 00 0B");
  // Elements follow the type code 08 as little-endian two's complement: 1099313834 is 0x418632AA,
  // so AA comes first, and -1664220650 is 0x9CCE0216. Unlike strings, they carry no record byte or
  // object id.
  EXPECT_EQ(ToHex(NrbfCollections::WriteInt32s({1099313834, -1664220650})),
            std::string(kHeader) + " 0F 01 00 00 00 02 00 00 00 08 AA 32 86 41 16 02 CE 9C 0B");
  // A 200-byte text has the two-byte length C8 01.
  const auto long200 = NrbfCollections::WriteStrings({std::string(200, 'x')});
  // Offset 31 skips the 17 header bytes, 9 for the array record and 5 for the string's 06 and id.
  // The length holds seven bits per byte, low bits first: 200 is 72 + 128, giving 48 with the high
  // bit set, C8, then 01.
  EXPECT_EQ(ToHex({long200.begin() + 31, long200.begin() + 33}), "C8 01");
}

TEST(NrbfCollections, ReadsBackListsWithDuplicatesAndSetsWithout) {
  const std::vector<std::string> ids{"b", "a", "b", std::string(300, 'z'), "\xC3\xA9t\xC3\xA9"};
  const auto bytes = NrbfCollections::WriteStrings(ids);
  EXPECT_EQ(NrbfCollections::ReadStringList(bytes), ids);
  // The set reader keeps the first of equal values and the order of the file, so the second "b"
  // vanishes and "a" stays in second place.
  EXPECT_EQ(NrbfCollections::ReadStringSet(bytes),
            (std::vector<std::string>{"b", "a", std::string(300, 'z'), "\xC3\xA9t\xC3\xA9"}));
  EXPECT_TRUE(NrbfCollections::ReadStringList(NrbfCollections::WriteStrings({})).empty());
  EXPECT_EQ(NrbfCollections::ReadInt32Set(NrbfCollections::WriteInt32s({5, -7, 5, 0})), (std::vector<int32_t>{5, -7, 0}));
}

TEST(NrbfCollections, EveryCutShortFileIsAnError) {
  for (const auto& full : {NrbfCollections::WriteStrings({"abc", "de"}), NrbfCollections::WriteInt32s({1, 2})}) {
    // Starts at the empty file and stops one byte short of the full one, which the matching reader
    // would accept.
    for (size_t n = 0; n < full.size(); ++n) {
      std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
      EXPECT_THROW(NrbfCollections::ReadStringList(prefix), NrbfFormatException) << n;
      EXPECT_THROW(NrbfCollections::ReadInt32Set(prefix), NrbfFormatException) << n;
    }
  }
}

TEST(NrbfCollections, AcceptsOnlyTheExactShape) {
  const std::string h = kHeader;
  const std::string strings[] = {
      "00 02 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 11 01 00 00 00 00 00 00 00 0B",  // root id 2
      "00 01 00 00 00 FF FF FF FF 02 00 00 00 00 00 00 00 11 01 00 00 00 00 00 00 00 0B",  // version 2.0
      h + " 0F 01 00 00 00 00 00 00 00 08 0B",                           // an int32 array
      h + " 11 01 00 00 00 01 00 00 00 0A 0B",                           // a null element
      h + " 11 01 00 00 00 01 00 00 00 06 05 00 00 00 01 61 0B",         // object id out of sequence
      h + " 11 01 00 00 00 01 00 00 00 06 02 00 00 00 05 61 0B",         // a text longer than the data
      h + " 11 01 00 00 00 01 00 00 00 06 02 00 00 00 80 80 80 80 80 01 0B",  // six-byte length
      h + " 11 01 00 00 00 FF FF FF 7F 0B",                              // two billion elements declared
      h + " 11 01 00 00 00 FF FF FF FF 0B",                              // negative length
      h + " 11 01 00 00 00 00 00 00 00 0B 00",                           // trailing bytes
      h + " 11 01 00 00 00 00 00 00 00",                                 // no end record
      h + " 04 01 00 00 00 00 00 00 00 0B",                              // a class record
  };
  // Passing the text as the failure message shows which byte sequence was wrongly accepted.
  for (const auto& bytes : strings) {
    EXPECT_THROW(NrbfCollections::ReadStringList(Hex(bytes)), NrbfFormatException) << bytes;
  }
  // The four zero bytes would be a valid int32 element, so the type code 07 in place of 08 is the
  // only reason to refuse this.
  EXPECT_THROW(NrbfCollections::ReadInt32Set(Hex(h + " 0F 01 00 00 00 01 00 00 00 07 00 00 00 00 0B")),
               NrbfFormatException);  // int16 elements
  // The declared count is 2147483647 with no element behind it; the answer must be a format error,
  // not an allocation failure.
  EXPECT_THROW(NrbfCollections::ReadInt32Set(Hex(h + " 0F 01 00 00 00 FF FF FF 7F 08 0B")), NrbfFormatException);
}

}  // namespace
}  // namespace data
