// Reading the content server's picture-list and launch-data documents.

#include <gtest/gtest.h>

#include <string>

#include "net/json/JsonFormat.h"
#include "net/records/LaunchDataApiRecords.h"
#include "net/records/LevelListApiRecords.h"

namespace {

using net::JsonFormatException;
using LevelList = net::LevelListApiRecords;
using LaunchData = net::LaunchDataApiRecords;

// One picture with every key the record reads. Several tests use it as the reference, so a changed
// value here must be changed in their expectations too.
const char* const kElement =
    R"({"id":"0b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f","size":"normal","type":"colored","tag":"","release_date":1700000000,"sort":1,"superscript":0,"purchase_type":2,"size_type":"normal","thumbnail":"","i512_url":"https://127.0.0.1:8443/thumbnail/0b7c2d4e.jpg","zip":"https://127.0.0.1:8443/zip/0b7c2d4e.zip","subs_category_name":"Characters,For You","istest":"0","cropaxis":[0,550,1080,1630]})";

// Wraps the text in a document of status 0. The text goes in unchecked, so a caller can pass two
// elements separated by a comma to place a fault in the second.
std::string List(const std::string& element) { return R"({"status":0,"data":[)" + element + "]}"; }

// Reads a one-element list and returns a copy of its record, so the result does not depend on the
// document. Texts expected to fail go to ReadDocument directly.
LevelList::ElementType ReadElement(const std::string& element) {
  auto doc = LevelList::ReadDocument(List(element));
  EXPECT_TRUE(doc && doc->data && doc->data->size() == 1 && doc->data->front());
  return *doc->data->front();
}

// Each key is compared on its own, so a failure names the field that was mapped wrongly.
TEST(LevelListDocument, ReadsEveryKeyOfAPicture) {
  LevelList::ElementType e = ReadElement(kElement);
  EXPECT_EQ(e.id, "0b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f");
  EXPECT_EQ(e.size, "normal");
  EXPECT_EQ(e.type, "colored");
  EXPECT_EQ(e.tag, "") << "an empty text is present, not absent";
  EXPECT_EQ(e.release_date, 1700000000);
  EXPECT_EQ(e.sort, 1);
  EXPECT_EQ(e.superscript, 0);
  EXPECT_EQ(e.purchase_type, 2);
  EXPECT_EQ(e.size_type, "normal");
  EXPECT_EQ(e.thumbnail, "");
  EXPECT_EQ(e.i512_url, "https://127.0.0.1:8443/thumbnail/0b7c2d4e.jpg");
  EXPECT_EQ(e.zip, "https://127.0.0.1:8443/zip/0b7c2d4e.zip");
  EXPECT_EQ(e.subs_category_name, "Characters,For You");
  // This flag is a text in the document, not a number, so the field holds "0" and not zero.
  EXPECT_EQ(e.istest, "0");
  EXPECT_EQ(e.cropaxis, (std::vector<int32_t>{0, 550, 1080, 1630}));
}

// Matching goes by the exact key and not by its position. The same members in reverse order must
// give an equal record.
TEST(LevelListDocument, MemberOrderUnknownKeysAndDuplicates) {
  LevelList::ElementType reference = ReadElement(kElement);
  const std::string reordered =
      R"({"cropaxis":[0,550,1080,1630],"istest":"0","subs_category_name":"Characters,For You","zip":"https://127.0.0.1:8443/zip/0b7c2d4e.zip","i512_url":"https://127.0.0.1:8443/thumbnail/0b7c2d4e.jpg","thumbnail":"","size_type":"normal","purchase_type":2,"superscript":0,"sort":1,"release_date":1700000000,"tag":"","type":"colored","size":"normal","id":"0b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f"})";
  EXPECT_EQ(ReadElement(reordered), reference);

  // Unknown keys with nested values, a key in another case, and keys that only match once unescaped are all skipped.
  std::string noisy = kElement;
  noisy.insert(1, R"("extra":{"deep":[[1,{"id":"not this one","z":[null,true]}],{}],"n":-1.5e-3},"ID":"upper",)"
                  R"("i\u0064":"escaped","Sort":99,"日本":"語",)");
  EXPECT_EQ(ReadElement(noisy), reference);

  // The last occurrence wins, a null one included.
  LevelList::ElementType twice = ReadElement(R"({"id":"first","sort":3,"id":"second","sort":4,"id":null})");
  // The third "id" is null and clears the earlier texts, while the last "sort" replaces 3 with 4.
  EXPECT_EQ(twice.id, std::nullopt);
  EXPECT_EQ(twice.sort, 4);
  EXPECT_EQ(ReadElement(R"({"id":"first","id":"second"})").id, "second");

  // The 7 belongs to a key that differs only in case, so it is skipped and status keeps its
  // default of 0.
  auto doc = LevelList::ReadDocument(R"({"Status":7,"data":[]})");
  EXPECT_EQ(doc->status, 0) << "\"Status\" is not \"status\"";
}

// Missing and null lead to the same result: absent for texts and lists, 0 for integers. A caller
// therefore cannot tell a missing number from a real zero.
TEST(LevelListDocument, MissingAndNullKeysTakeTheirDefaults) {
  LevelList::ElementType e = ReadElement(R"({"id":"a","istest":null,"sort":null,"cropaxis":null,"zip":null})");
  EXPECT_EQ(e.id, "a");
  EXPECT_EQ(e.istest, std::nullopt);
  EXPECT_EQ(e.zip, std::nullopt);
  EXPECT_EQ(e.sort, 0) << "a null int reads as 0";
  EXPECT_EQ(e.cropaxis, std::nullopt);
  EXPECT_EQ(e.size_type, std::nullopt);
  EXPECT_EQ(e.thumbnail, std::nullopt);
  EXPECT_EQ(e.release_date, 0);

  // An empty array is a present list with no numbers, unlike the absent list that null gives
  // above.
  EXPECT_EQ(ReadElement(R"({"cropaxis":[]})").cropaxis, std::vector<int32_t>{});
  EXPECT_EQ(ReadElement(R"({"cropaxis":[10,20,30]})").cropaxis, (std::vector<int32_t>{10, 20, 30}))
      << "three numbers read cleanly; the conversion is the one that refuses them";

  // The null keeps its slot, so the element after it stays at index 1. Code that walks the list
  // has to check each entry before using it.
  auto doc = LevelList::ReadDocument(R"({"status":1,"data":[null,{"id":"b"}]})");
  ASSERT_EQ(doc->data->size(), 2u);
  EXPECT_FALSE((*doc->data)[0]) << "a null element stays an absent element";
  EXPECT_EQ((*doc->data)[1]->id, "b");
  // A document without "data" still reads, with the list absent; null as the whole document gives
  // no document at all. White space around the value is allowed.
  EXPECT_EQ(LevelList::ReadDocument(R"({"status":1})")->data, std::nullopt);
  EXPECT_EQ(LevelList::ReadDocument(" null "), std::nullopt);
}

TEST(LevelListDocument, IntegerWidthsFollowTheField) {
  // 4102444800000 is far above 2147483647, the largest 32-bit value, so it can only come back
  // whole if no step on the way narrows it.
  EXPECT_EQ(ReadElement(R"({"release_date":4102444800000})").release_date, 4102444800000) << "release_date is 64-bit";
  EXPECT_EQ(ReadElement(R"({"superscript":-2147483648})").superscript, -2147483648);
  EXPECT_THROW(LevelList::ReadDocument(List(R"({"id":"a"},{"superscript":2147483648})")), JsonFormatException)
      << "a 32-bit field overflowing fails the whole document";
  // One more than the largest 64-bit value, so the wider field has a limit too and throws instead
  // of wrapping.
  EXPECT_THROW(LevelList::ReadDocument(List(R"({"release_date":9223372036854775808})")), JsonFormatException);
  // 4294967296 is 2 to the power 32. Cut to 32 bits it would become 0 and pass for a valid number,
  // so the range check has to cover array elements as well as plain fields.
  EXPECT_THROW(LevelList::ReadDocument(List(R"({"cropaxis":[0,4294967296,0,0]})")), JsonFormatException);
}

// A value of another JSON kind than its field's fails the whole document, however deep it sits.
TEST(LevelListDocument, AWronglyTypedValueFailsTheDocument) {
  // Every text here is well-formed JSON, so what fails is the match between a value and its field,
  // not the syntax. No number is taken from a text or a boolean, and none is rounded to fit.
  const char* cases[] = {
      R"({"status":"0","data":[]})",                      // text for an int
      R"({"status":true,"data":[]})",                     // boolean for an int
      R"({"status":1.5,"data":[]})",                      // fraction in an int
      R"({"status":1e2,"data":[]})",                      // exponent in an int
      R"({"status":{},"data":[]})",                       // object for an int
      R"({"status":0,"data":{}})",                        // object for an array
      R"({"status":0,"data":"[]"})",                      // text for an array
      R"({"status":0,"data":[[]]})",                      // array for a record
      R"({"status":0,"data":[5]})",                       // number for a record
      R"({"data":[{"id":12}]})",                          // number for a text
      R"({"data":[{"id":["a"]}]})",                       // array for a text
      R"({"data":[{"cropaxis":["1"]}]})",                 // text in an array of int
      R"({"data":[{"id":"a"},{"id":"b","zip":false}]})",  // a fault in a later element
      R"([{"status":0,"data":[]}])",                      // an array for the document object
  };
  for (const char* text : cases) EXPECT_THROW(LevelList::ReadDocument(text), JsonFormatException) << text;
}

// A launch document with two results. The first fills every list and plants traps for the reader:
// "ID" before "id" in the banner, and another "configid" nested in an unknown member ahead of the
// real one. The second has only two numbers, so its lists must be absent.
const char* const kLaunchData =
    R"([{"status":0,"gdpr":1,"banner_data":[{"ID":2,"id":1,"version":"1","link_name":"daily","type":5,"url":"","image":"https://127.0.0.1:8443/banner/1.jpg","language_image":"","start_time":0,"end_time":2000000000,"sort":1}],)"
    R"("category_data":[{"category_id":"1ce68d70-d2ee-3199-9fa1-d3af2afe6ef9","name":"For You","language_name":"For You"}],)"
    R"("collection_data":[{"special_id":"5ed58a5d-36c8-3738-b036-35f0e4c8055d","name":"Festival","description":"","thumbnail":"https://127.0.0.1:8443/c/t.jpg","background_image":"https://127.0.0.1:8443/c/b.jpg","language_name":"","language_description":"","language_thumbnail":"","center":"","language":"en","sort":1,"status":1,)"
    R"("explain_radio":[{"data":"https://127.0.0.1:8443/c/a.png","type":1}],"props_radio":[{"later":{"x":[{"configid":9}]},"configid":3,"imge_term":"完成","props_type":"油漆桶","term_count":5,"props_count":2,"term_scope":7}]}],)"
    R"("term_data":[{"data":"https://127.0.0.1:8443/r/0.png"},{"data":null}],)"
    R"("new_channel":[{"newlist":["id-1",null,"id-2"]}],)"
    R"("achievement":[{"type":"module1","task":[{"condition_int":1,"reward_int":1,"reward_type":"hint"},{"condition_int":5,"reward_int":2,"reward_type":"bucket"}]}],)"
    R"("highlight":[{"name":"pattern_1","style":1,"color":"#7d8eb9","backround":"#bfcde7","size":100,"scale":90}]},)"
    R"({"status":1,"gdpr":0}])";

// Follows the document down through its nested lists. Elements are optional, hence the dereference
// after each at(), which throws if the list is too short.
TEST(LaunchDataDocument, ReadsEveryRecordOfTheFirstElement) {
  auto doc = LaunchData::ReadDocument(kLaunchData);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->size(), 2u) << "the whole array is read; using only the first is the conversion's choice";
  EXPECT_EQ((*doc)[1]->status, 1);
  EXPECT_EQ((*doc)[1]->banner_data, std::nullopt);
  // Refers into doc and copies nothing, so doc has to outlive it and the references taken from it
  // below.
  const LaunchData::RequestResultType& r = *(*doc)[0];
  EXPECT_EQ(r.gdpr, 1);

  const auto& banner = *r.banner_data->at(0);
  // The value of "id", not the 2 that stands just before it under "ID".
  EXPECT_EQ(banner.id, 1);
  EXPECT_EQ(banner.type, 5);
  EXPECT_EQ(banner.link_name, "daily");
  EXPECT_EQ(banner.image, "https://127.0.0.1:8443/banner/1.jpg");
  // Still fits in 32 bits, whose largest value is 2147483647.
  EXPECT_EQ(banner.end_time, 2000000000);

  EXPECT_EQ(r.category_data->at(0)->name, "For You");

  const auto& collection = *r.collection_data->at(0);
  EXPECT_EQ(collection.special_id, "5ed58a5d-36c8-3738-b036-35f0e4c8055d");
  EXPECT_EQ(collection.language, "en");
  EXPECT_EQ(collection.status, 1);
  EXPECT_EQ(collection.explain_radio->at(0)->type, 1);
  EXPECT_EQ(collection.explain_radio->at(0)->data, "https://127.0.0.1:8443/c/a.png");
  const auto& rule = *collection.props_radio->at(0);
  // 3 is the rule's own value; the 9 sits inside the unknown "later" member and must be skipped
  // along with it.
  EXPECT_EQ(rule.configid, 3);
  EXPECT_EQ(rule.imge_term, "完成");
  EXPECT_EQ(rule.props_type, "油漆桶");
  EXPECT_EQ(rule.term_count, 5);
  EXPECT_EQ(rule.props_count, 2);
  EXPECT_EQ(rule.term_scope, 7);

  ASSERT_EQ(r.term_data->size(), 2u);
  // The second element is an object whose text is null, so the record is there and only its field
  // is absent.
  EXPECT_EQ(r.term_data->at(1)->data, std::nullopt);
  // In a list of texts the null itself is the element. It stays between the two ids, so positions
  // do not shift.
  EXPECT_EQ(r.new_channel->at(0)->newlist, (net::JsonTextArray{{"id-1", std::nullopt, "id-2"}}));

  const auto& achievement = *r.achievement->at(0);
  EXPECT_EQ(achievement.type, "module1");
  // The tasks must keep the document's order, as the next checks pick the second one by index.
  ASSERT_EQ(achievement.task->size(), 2u);
  EXPECT_EQ(achievement.task->at(1)->condition_int, 5);
  EXPECT_EQ(achievement.task->at(1)->reward_int, 2);
  EXPECT_EQ(achievement.task->at(1)->reward_type, "bucket");

  const auto& highlight = *r.highlight->at(0);
  EXPECT_EQ(highlight.name, "pattern_1");
  EXPECT_EQ(highlight.style, 1);
  EXPECT_EQ(highlight.backround, "#bfcde7");
  EXPECT_EQ(highlight.size, 100);
  EXPECT_EQ(highlight.scale, 90);
}

// These unusual shapes all read without an error. The reader only keeps them apart, so code using
// the result has to handle each one.
TEST(LaunchDataDocument, ShapesTheConversionJudges) {
  // An empty array gives a list with no results, while null on the next line gives no list.
  EXPECT_EQ(LaunchData::ReadDocument("[]"), std::vector<std::optional<LaunchData::RequestResultType>>{});
  EXPECT_EQ(LaunchData::ReadDocument("null"), std::nullopt);
  auto doc = LaunchData::ReadDocument(R"([{"new_channel":[{}],"highlight":[]}])");
  // An empty object still makes a record, here with its list absent. The key "term_data" is
  // missing altogether and ends the same way, but "highlight" was sent as [] and is present with
  // size 0.
  EXPECT_EQ(doc->at(0)->new_channel->at(0)->newlist, std::nullopt);
  EXPECT_EQ(doc->at(0)->term_data, std::nullopt);
  EXPECT_EQ(doc->at(0)->highlight->size(), 0u);
}

TEST(LaunchDataDocument, AWronglyTypedValueFailsTheDocument) {
  // Most of these put a wrong kind of value at some depth, down to a rule inside a collection. The
  // banner time 4102444800 is a proper integer but exceeds 2147483647, and the last text fails on
  // its trailing comma.
  const char* cases[] = {
      R"({"status":0})",                                   // an object for the top-level array
      R"([{"banner_data":[{"id":"12"}]}])",                // text for the banner's int id
      R"([{"banner_data":[{"start_time":4102444800}]}])",  // a time past 32 bits
      R"([{"collection_data":[{"props_radio":[{"term_count":"5"}]}]}])",
      R"([{"collection_data":[{"explain_radio":{"type":1}}]}])",  // an object for an array
      R"([{"new_channel":[{"newlist":[1]}]}])",                   // a number in an array of text
      R"([{"achievement":[{"task":[{"reward_int":true}]}]}])",
      R"([{"gdpr":"1"}])",
      R"([{"status":0},])",
  };
  // Streams the text into the failure message, since the loop would otherwise not show which case
  // was accepted.
  for (const char* text : cases) EXPECT_THROW(LaunchData::ReadDocument(text), JsonFormatException) << text;
}

}  // namespace
