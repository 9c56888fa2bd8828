// The record tokenizer: strict JSON, raw-byte keys, iterative skipping and the depth limit.

#include <gtest/gtest.h>

#include <string>

#include "net/json/JsonFormat.h"
#include "net/json/JsonReader.h"
#include "net/records/DetailJson.h"

namespace {

using net::JsonFormatException;
using net::JsonReader;

std::string Nested(int levels, std::string_view open, std::string_view close) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += open;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}

TEST(JsonReader, SkipsAnyValueAndLandsOnTheNextMember) {
  JsonReader reader(R"({"skip":{"a":[1,-2.5e+3,"x\"]}",true,false,null,{},[]],"b":{"c":[[[]]]}},"next":"here"})");
  reader.BeginObject();
  std::string_view key;
  ASSERT_TRUE(reader.NextMember(key));
  EXPECT_EQ(key, "skip");
  reader.SkipValue();
  ASSERT_TRUE(reader.NextMember(key));
  EXPECT_EQ(key, "next");
  EXPECT_EQ(reader.ReadString(), "here");
  EXPECT_FALSE(reader.NextMember(key));
  reader.EndDocument();
}

TEST(JsonReader, KeysAreTheRawBytesBetweenTheQuotes) {
  JsonReader reader(R"({"st\u0061tus":1,"完成":2})");
  reader.BeginObject();
  std::string_view key;
  ASSERT_TRUE(reader.NextMember(key));
  EXPECT_EQ(key, "st\\u0061tus") << "escapes in keys are not decoded";
  reader.SkipValue();
  ASSERT_TRUE(reader.NextMember(key));
  EXPECT_EQ(key, "完成");
}

TEST(JsonReader, DecodesEveryEscapeToUtf8) {
  JsonReader reader(R"("q\" b\\ s\/ \b\f\n\r\t \u00e9\u4e2d \ud83d\ude00 raw é")");
  EXPECT_EQ(reader.ReadString(), "q\" b\\ s/ \b\f\n\r\t \xC3\xA9\xE4\xB8\xAD \xF0\x9F\x98\x80 raw \xC3\xA9");
}

TEST(JsonReader, IntegersAreRangeChecked) {
  EXPECT_EQ(JsonReader("2147483647").ReadInt32(), 2147483647);
  EXPECT_EQ(JsonReader("-2147483648").ReadInt32(), -2147483648);
  EXPECT_EQ(JsonReader("-9223372036854775808").ReadInt64(), INT64_MIN);
  EXPECT_EQ(JsonReader("null").ReadInt32(), 0);
  for (const char* text : {"2147483648", "-2147483649"})
    EXPECT_THROW(JsonReader(text).ReadInt32(), JsonFormatException) << text;
  for (const char* text : {"9223372036854775808", "1.0", "1e3", "-", "\"12\"", "true", "[1]", ""})
    EXPECT_THROW(JsonReader(text).ReadInt64(), JsonFormatException) << text;
}

// Malformed texts of every sort fail; the record type hardly matters, the tokenizer rejects them.
TEST(JsonReader, MalformedTextFails) {
  const char* cases[] = {
      "",                                // nothing
      "\xEF\xBB\xBF{}",                  // byte-order mark
      "{",                               // not closed
      R"({"center":"a")",                // not closed after a member
      R"({"center":"a",})",              // trailing comma
      R"({"center" "a"})",               // no colon
      R"({center:"a"})",                 // bare key
      R"({"center":"a"} x)",             // text after the document
      R"({"center":"a\q"})",             // unknown escape
      R"({"center":"a\u12"})",           // short \u escape
      R"({"center":"\ud800"})",          // lone high surrogate
      R"({"center":"\udc00x"})",         // lone low surrogate
      "{\"center\":\"a\nb\"}",           // raw control character
      "{\"center\":\"\xC3\"}",           // cut UTF-8 sequence
      "{\"center\":\"\xC0\xAF\"}",       // overlong UTF-8
      "{\"center\":\"\xED\xA0\x80\"}",   // encoded surrogate
      R"({"x":01,"center":"a"})",        // leading zero in a skipped number
      R"({"x":1.,"center":"a"})",        // fraction without digits
      R"({"x":nul,"center":"a"})",       // broken literal
      R"({"x":[1,],"center":"a"})",      // trailing comma in a skipped array
      R"({"x":{"a":1,},"center":"a"})",  // trailing comma in a skipped object
      R"({"x":[1}],"center":"a"})",      // mismatched bracket
  };
  for (const char* text : cases) EXPECT_THROW(net::DetailJson::Read(text), JsonFormatException) << text;
}

TEST(JsonReader, DeepNestingFailsCleanlyWithoutRecursion) {
  // A hostile body far deeper than any stack would allow if skipping recursed.
  for (auto [open, close] : {std::pair{"[", "]"}, std::pair{"{\"a\":", "}"}}) {
    std::string body = "{\"unknown\":" + Nested(100000, open, close) + ",\"center\":\"c\"}";
    EXPECT_THROW(net::DetailJson::Read(body), JsonFormatException) << open;
    std::string unclosed = "{\"unknown\":" + std::string(100000, '[');
    EXPECT_THROW(net::DetailJson::Read(unclosed), JsonFormatException);
  }
  // The limit counts every level from the document's root: the record object is level 1.
  std::string atLimit = "{\"unknown\":" + Nested(JsonReader::kMaxDepth - 1, "[", "]") + ",\"center\":\"c\"}";
  EXPECT_EQ(net::DetailJson::Read(atLimit)->center, "c");
  std::string overLimit = "{\"unknown\":" + Nested(JsonReader::kMaxDepth, "[", "]") + ",\"center\":\"c\"}";
  try {
    net::DetailJson::Read(overLimit);
    FAIL() << "nesting past the limit was accepted";
  } catch (const JsonFormatException& e) {
    EXPECT_NE(std::string(e.what()).find("nested deeper than 512"), std::string::npos) << e.what();
  }
}

}  // namespace
