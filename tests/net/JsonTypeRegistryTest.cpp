// One format per type, shared by every reader, also when the first requests race.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "net/json/JsonTypeRegistry.h"

namespace {

using LaunchData = net::LaunchDataApiRecords;

// Eight threads ask for the same format on a registry that has built nothing yet. Each then reads
// a document through it, so a half-built format would show up as a wrong count or a failed read as
// well as a different address.
TEST(JsonTypeRegistry, RacingFirstRequestsAllGetTheOneKeptFormat) {
  net::JsonTypeRegistry registry;
  using Document = net::JsonRecordArray<LaunchData::RequestResultType>;
  const std::string body =
      R"([{"banner_data":[{"id":7}],"collection_data":[{"props_radio":[{"term_count":3}]}],"highlight":[]}])";
  // Start gate: the threads spin on it until the last one has been created, which makes their
  // first requests overlap instead of running one after another.
  std::atomic<bool> go{false};
  // Both vectors get their full size before any thread starts. Each thread writes only its own
  // index, so no lock is needed and no reallocation can move the slots.
  std::vector<const net::JsonFormat<Document>*> seen(8);
  std::vector<int> termCounts(8);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      seen[i] = &registry.Get<Document>();
      termCounts[i] =
          registry.ReadDocument<Document>(body)->at(0)->collection_data->at(0)->props_radio->at(0)->term_count;
    });
  go = true;
  // Joining comes before the checks because it makes the threads' plain writes to seen and
  // termCounts visible here.
  for (auto& t : threads) t.join();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    EXPECT_EQ(termCounts[i], 3);
  }
  EXPECT_EQ(&registry.Get<std::optional<LaunchData::PropsRadio>>(),
            &registry.Get<std::optional<LaunchData::PropsRadio>>());
}

// After Prepare, two lookups of one type must give the same address, and plain arrays of integers
// or texts must work with no record type around them.
TEST(JsonTypeRegistry, PreparedFormatsAreTheOnesLaterReadsUse) {
  net::JsonTypeRegistry registry;
  registry.Prepare();
  const auto* detail = &registry.Get<std::optional<net::DetailJson>>();
  EXPECT_EQ(detail, &registry.Get<std::optional<net::DetailJson>>());
  // Built-in kinds answer through the same registry.
  EXPECT_EQ(registry.ReadDocument<net::JsonArray<int64_t>>("[1,null,-3]"), (std::vector<int64_t>{1, 0, -3}));
  EXPECT_EQ(registry.WriteDocument(net::JsonTextArray{{"a", std::nullopt}}), R"(["a",null])");
}

TEST(JsonTypeRegistry, OversizedBodiesAreRefusedBeforeReading) {
  // Brackets around nothing but spaces form a valid empty array, so size is the only reason to
  // refuse this body, which is one byte over the bound.
  std::string body(net::JsonTypeRegistry::kMaxDocumentBytes + 1, ' ');
  body.front() = '[';
  body.back() = ']';
  EXPECT_THROW(net::LaunchDataApiRecords::ReadDocument(body), net::JsonFormatException);
}

// A JSON array of n copies of `element`.
std::string Array(std::size_t n, std::string_view element = "{}") {
  std::string s = "[";
  // The inner += returns s, so the separator goes in before the element: n = 3 gives [{},{},{}]
  // and n = 0 gives [].
  for (std::size_t i = 0; i < n; ++i) (s += i == 0 ? "" : ",") += element;
  return s + "]";
}

TEST(JsonTypeRegistry, ElementsAreBoundedPerDocumentAsItsBytesAre) {
  // Three bytes of text each, several hundred bytes of record each: a document
  // well under the size bound would otherwise cost gigabytes.
  constexpr std::size_t kMax = net::JsonReader::kMaxElements;
  struct Case {
    const char* what;
    std::string body;
    bool reads;
  };
  // The record in the outer array counts too. With kMax - 1 banners the total is exactly kMax and
  // the document reads; with kMax banners it is one over. Two lists of kMax / 2 fail only because
  // they share one count.
  const Case cases[] = {
      {"a million empty records", "[{\"banner_data\":" + Array(1'000'000) + "}]", false},
      {"as many as allowed", "[{\"banner_data\":" + Array(kMax - 1) + "}]", true},
      {"one more", "[{\"banner_data\":" + Array(kMax) + "}]", false},
      {"the count spans every list of the document",
       "[{\"banner_data\":" + Array(kMax / 2) + ",\"category_data\":" + Array(kMax / 2) + "}]", false},
      {"skipped values build nothing and do not count", "[{\"unknown\":" + Array(1'000'000, "0") + "}]", true},
  };
  for (const Case& c : cases) {
    // Keeps each body under the byte bound, so a refusal below can come only from the element
    // count.
    ASSERT_LT(c.body.size(), net::JsonTypeRegistry::kMaxDocumentBytes) << c.what;
    if (c.reads) {
      EXPECT_NO_THROW(LaunchData::ReadDocument(c.body)) << c.what;
    } else {
      try {
        LaunchData::ReadDocument(c.body);
        ADD_FAILURE() << c.what << " was read";
      } catch (const net::JsonFormatException& e) {
        // The exception type is shared with other format errors, so the message is checked to
        // prove that the element limit was what refused the body.
        EXPECT_NE(std::string(e.what()).find("elements in the document"), std::string::npos) << c.what << e.what();
      }
    }
  }
}

}  // namespace
