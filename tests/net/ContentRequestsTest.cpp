// Picture-list conversion and queries, launch-data activities and the
// new-picture channel's daily pick, over the scripted backend.

#include <filesystem>

#include "core/DataService.h"
#include "core/LocalFileService.h"
#include "net/api/LaunchDataApi.h"
#include "net/api/LevelListApi.h"
#include "net/api/RemoteApiService.h"
#include "net/channel/NewChannelService.h"
#include "net/launch/LaunchDataModel.h"
#include "core/BootFactories.h"
#include "platform/engine/Prefs.h"
#include "tests/net/NetTestSupport.h"

namespace {

using E = net::LevelListApiRecords::ElementType;
using Super = data::LevelInfoSuperscriptTypeEnum;

// Sets the id and leaves the other fields as they are by default, so each test states just the
// fields it is about.
E Element(std::string id) {
  E e;
  e.id = std::move(id);
  return e;
}

TEST(LevelListConversion, CodesDatesAndCrops) {
  EXPECT_EQ(net::LevelListApi::convertSuperscriptType(4), Super::None);
  EXPECT_EQ(net::LevelListApi::convertSuperscriptType(0), Super::New);
  EXPECT_EQ(net::LevelListApi::convertSuperscriptType(12), Super::None);
  // The server's unlock codes are not the enum's values: code 2 becomes the enumerator with value
  // 4, so a plain cast would be wrong. Codes without a meaning, such as 7 here and 12 above,
  // become None.
  EXPECT_EQ(net::LevelListApi::convertUnlockType(2), static_cast<data::LevelInfoUnlockEnum>(4));
  EXPECT_EQ(net::LevelListApi::convertUnlockType(7), data::LevelInfoUnlockEnum::None);

  E a = Element("a");
  a.release_date = 0;
  a.cropaxis = std::vector<int32_t>{0, 100, 0, 301};
  E b = Element("b");
  b.istest = "1";
  b.cropaxis = std::vector<int32_t>{};
  auto list = net::LevelListApi::ConverElements({a, b});
  ASSERT_EQ(list.size(), 2u);
  // A release date of 0 comes out as 28800000 ms, which is 8 * 3600 * 1000, so the conversion adds
  // eight hours.
  EXPECT_EQ(list[0]->onlineDate.ToUnixMillis(), 28800000);
  // The clip position is the middle of the second and fourth crop values over the height 2180. The
  // middle is taken in whole numbers: (100 + 301) / 2 = 200. An empty crop gives the centre, 0.5,
  // as the second element shows.
  EXPECT_FLOAT_EQ(list[0]->thumbnailClipPos, 200 / 2180.0f);
  EXPECT_EQ(list[0]->test, "0");
  EXPECT_FLOAT_EQ(list[1]->thumbnailClipPos, 0.5f);
  EXPECT_EQ(list[1]->test, "1");
}

// A crop of the wrong length, an element without an id, a null element or a date that overflows
// makes the whole conversion throw; the element is not skipped.
TEST(LevelListConversion, BadElementsDropTheAnswer) {
  E shortCrop = Element("a");
  shortCrop.cropaxis = std::vector<int32_t>{1, 2, 3};
  EXPECT_THROW(net::LevelListApi::ConverElements({shortCrop}), std::runtime_error);
  EXPECT_THROW(net::LevelListApi::ConverElements({E{}}), std::runtime_error);
  EXPECT_THROW(net::LevelListApi::ConverElements({std::nullopt}), std::runtime_error);
  E farFuture = Element("a");
  // Leaves room for only 10 more before the 64-bit limit, so turning the date into a time must
  // detect the overflow.
  farFuture.release_date = INT64_MAX - 10;
  EXPECT_THROW(net::LevelListApi::ConverElements({farFuture}), std::runtime_error);
  // Large crop values are summed without overflow.
  E big = Element("c");
  // INT32_MAX added to itself is 4294967294, which needs more than 32 bits; half of it is
  // INT32_MAX again.
  big.cropaxis = std::vector<int32_t>{0, INT32_MAX, 0, INT32_MAX};
  EXPECT_FLOAT_EQ(net::LevelListApi::ConverElements({big})[0]->thumbnailClipPos, INT32_MAX / 2180.0f);
}

TEST(LevelListConversion, RecordsWithUnsafeIdsOrAddressesAreKeptSoPagingGoesOn) {
  // A page of five with one bad record was a page of four, which ends the
  // category's paging; each is kept, to be refused when it is opened or loaded.
  struct Case {
    const char* what;
    E record;
  };
  auto with = [](std::string id, std::optional<std::string> thumbnail, std::optional<std::string> zip) {
    E e = Element(std::move(id));
    e.i512_url = std::move(thumbnail);
    e.zip = std::move(zip);
    return e;
  };
  const Case cases[] = {
      {"an id that climbs out", with("../registry", "https://h/t.png", "https://h/p.zip")},
      {"an id the save folder uses", with("registry", "https://h/t.png", "https://h/p.zip")},
      {"an id too long", with(std::string(65, 'a'), "https://h/t.png", "https://h/p.zip")},
      {"a script package address", with("b", "https://h/t.png", "javascript:alert(1)")},
      {"a local package address", with("c", "https://h/t.png", "file:///etc/passwd")},
      {"a local thumbnail address", with("d", "file:///etc/passwd", "https://h/p.zip")},
  };
  for (const Case& c : cases) {
    // The odd record stands in the middle, so the checks cover both its own place and the elements
    // after it.
    const std::vector<std::optional<E>> page = {Element("p1"), Element("p2"), c.record, Element("p4"), Element("p5")};
    auto list = net::LevelListApi::ConverElements(page);
    ASSERT_EQ(list.size(), page.size()) << c.what;
    // The fields must arrive unchanged. Cleaning or blanking them here would hide from later steps
    // what they have to refuse.
    EXPECT_EQ(list[2]->id, *c.record.id) << c.what;
    EXPECT_EQ(list[2]->zipAddress, c.record.zip) << c.what;
    EXPECT_EQ(list[2]->thumbnailImageAddress, c.record.i512_url) << c.what;
    EXPECT_EQ(list[4]->id, "p5") << c.what;
  }
}

TEST(LevelListQueries, AddressesAndEncodedIds) {
  net::RemoteApiService remote("https://h/api");
  auto library = remote.LibraryViewLevelListApi();
  EXPECT_EQ(library->url(), "https://h/api/brindlemere/painting/list/");
  EXPECT_EQ(remote.FixedIdInquireApi()->url(), "https://h/api/brindlemere/one_paint//");
  library->id = "x&admin=1#";
  // Unlike the id, this text is added as it stands, so it must already be a complete parameter
  // with its leading ampersand.
  library->eventParameter = "&from=push";
  // The result is kept in a variable because AddParameter uses up the event parameter; calling it
  // again for the second check would give a query without it.
  auto query = library->AddParameter(library->url());
  // Unencoded, the ampersand in the id would start a parameter of its own and the hash would end
  // the query.
  EXPECT_NE(query.find("&id=x%26admin%3D1%23&offset="), std::string::npos) << query;
  EXPECT_NE(query.find("&userid=&from=push&date="), std::string::npos) << query;
  EXPECT_EQ(library->AddParameter(library->url()).find("from=push"), std::string::npos);  // sent once

  auto fixed = remote.FixedIdInquireApi();
  // The fixed-id request does not support the paged Run call and reports its use as a programming
  // error, not as a failed request.
  EXPECT_THROW(fixed->Run("a", 0, 1, 1, ""), std::logic_error);
  // Hyphens, digits and letters pass through unchanged, so ordinary ids look the same in the
  // address.
  EXPECT_EQ(net::EncodeQueryValue("6d848512-8671-3f12-9e8a-fabc015aea3d"), "6d848512-8671-3f12-9e8a-fabc015aea3d");
}

TEST(LaunchDataConversion, SameRuleActivitiesShareOneRewardAndUnknownWordsFallBack) {
  using P = net::LaunchDataApiRecords::PropsRadio;
  P a;
  // The words are the server's own and are matched as text: 完成 means "complete", 提示道具 "hint item",
  // 油漆桶 "paint bucket" and 点击 "click".
  a.imge_term = "完成";
  a.props_type = "提示道具";
  a.term_count = 3;
  a.term_scope = 7;
  a.props_count = 2;
  P b = a;
  b.props_type = "油漆桶";
  P c = a;
  c.imge_term = "点击";
  auto activities = net::LaunchDataApi::GetGameActivity("t", {a, b, c});
  // a and b differ only in the item they give, so they become one activity with two reward items.
  // c has another condition word and forms the second activity.
  ASSERT_EQ(activities.size(), 2u);
  EXPECT_EQ(activities[0].reward.items.size(), 2u);
  EXPECT_EQ(activities[0].reward.items[1].itemType, data::ItemType::Buckets);
  EXPECT_EQ(activities[0].levelSuperscript, Super::Harlowen);
  EXPECT_EQ(activities[1].condition, 2);
  // An unknown condition word falls back to condition 1.
  EXPECT_EQ(net::LaunchDataApi::GetCondition(std::string("other")), 1);
  EXPECT_EQ(net::LaunchDataApi::AchievementGetRewardItemType(std::string("bucket")), data::ItemType::Buckets);
}

class LaunchDataApiTest : public nettest::NetTest {};

TEST_F(LaunchDataApiTest, NewReportIsFalseOnlyOnTheSameDate) {
  // Preferences are shared state, so a date left by an earlier test would make the first check
  // fail.
  engine::Prefs::Get().DeleteKey("RANDOM_FILL_REQUEST_DATE");
  // Making the object already stores today's date, so the second one, made on the same day, is no
  // longer a new report. The order of these two lines matters.
  EXPECT_TRUE(net::LaunchDataApi("d", "p", "x").newReport);
  EXPECT_FALSE(net::LaunchDataApi("d", "p", "x").newReport);
  engine::Prefs::Get().SetString("RANDOM_FILL_REQUEST_DATE", "03/10/2023");  // a year ago, same day of year
  EXPECT_TRUE(net::LaunchDataApi("d", "p", "x").newReport);
}

TEST_F(LaunchDataApiTest, AnEmptyChannelLeavesNoCandidatesAndAMissingArrayFails) {
  net::LaunchDataApi api("d", "p", "x");
  auto doc = net::LaunchDataApiRecords::ReadDocument(
      R"([{"banner_data":[],"category_data":[],"collection_data":[],"new_channel":[],"achievement":[],"highlight":[]}])");
  auto result = api.Convert(doc);
  ASSERT_TRUE(result);
  // An empty channel is a valid answer and leaves randomFills unset, while a missing array is an
  // error.
  EXPECT_FALSE(result->randomFills);
  // Reading the document accepts the missing arrays; it is Convert that refuses them.
  auto missing = net::LaunchDataApiRecords::ReadDocument(R"([{"banner_data":[],"category_data":[]}])");
  EXPECT_THROW(api.Convert(missing), std::runtime_error);
  EXPECT_THROW(api.Convert(net::LaunchDataApiRecords::ReadDocument("[]")), std::runtime_error);
}

class NewChannelTest : public nettest::NetTest {
 protected:
  void SetUp() override {
    nettest::NetTest::SetUp();
    root = std::filesystem::temp_directory_path() / ("brindlemere-channel-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // Saved files go to a folder of this test's own. The path is set before the file service is
    // made and initialised.
    engine::Device::Get().persistentDataPath = root.string();
    auto files = std::make_unique<core::LocalFileService>();
    files->Init({});
    core::Framework::serviceProvider()->RegisterService(std::move(files));
    auto data = std::make_unique<core::DataService>();
    // The raw pointer is taken before ownership moves to the service provider. The test must not
    // delete it, nor the model, which the data service owns.
    dataService = data.get();
    core::Framework::serviceProvider()->RegisterService(std::move(data));
    model = &dataService->SetModel(std::make_unique<net::LaunchDataModel>());
  }
  void TearDown() override {
    nettest::NetTest::TearDown();
    std::filesystem::remove_all(root);
  }
  // Replaces the stored launch data. A missing entry in the list stands for a null id from the
  // server.
  void SetCandidates(std::vector<std::optional<std::string>> ids) {
    net::LaunchData d;
    d.randomFills = net::NewChannel{std::move(ids)};
    model->launchDataList().Replace(std::move(d));
  }
  // A new service knows only what was saved in files and preferences, so making one acts like a
  // restart of the game.
  std::unique_ptr<net::NewChannelService> Fresh() {
    auto s = std::make_unique<net::NewChannelService>();
    std::size_t next = 0;
    // Replaces chance with the positions 0, 1, 2 and so on, wrapped at the list's size. The
    // counter lives inside the function object, so each new service starts at 0 again. It is set
    // before Init so that no real random position is drawn.
    s->randomPosition = [next](std::size_t size) mutable { return next++ % size; };
    s->Init({});
    return s;
  }
  std::filesystem::path root;
  core::DataService* dataService = nullptr;
  net::LaunchDataModel* model = nullptr;
};

TEST_F(NewChannelTest, PicksTwoOncePerDayAndNeverOffersAnIdAgain) {
  net::NewChannelService uninitialised;
  EXPECT_EQ(uninitialised.GetRendomLevel(), "noinsert");
  // A call before Init must not write the day, or it would use up that day's pick.
  EXPECT_FALSE(engine::Prefs::Get().HasKey("NewChannel_LastDay"));

  core::Utils::SaveCurrentDateToPlayerPref("LOG_SERVICE_DAY_ONE");
  SetCandidates({"A", "B", std::nullopt, "C"});
  auto day0 = Fresh();
  // The null id is dropped, leaving A, B and C. The scripted positions 0 and 1 then give "A,B".
  EXPECT_EQ(day0->candidates().size(), 3u);
  const std::string pick = day0->GetRendomLevel();
  EXPECT_EQ(pick, "A,B");
  // A second call on the same day repeats the pick instead of drawing new ids.
  EXPECT_EQ(day0->GetRendomLevel(), pick);

  // One day is 86400000 ms; the extra second moves the clock clearly past the full day.
  clock->AdvanceMillis(86400000LL + 1000);
  auto day1 = Fresh();  // reads the showed file
  EXPECT_EQ(day1->showed(), (std::vector<std::string>{"A", "B"}));
  // Only C has not been shown, so the pick holds one id. A day later nothing is left, and the
  // answer is "noinsert".
  EXPECT_EQ(day1->GetRendomLevel(), "C");
  clock->AdvanceMillis(86400000LL);
  EXPECT_EQ(Fresh()->GetRendomLevel(), "noinsert");
}

TEST_F(NewChannelTest, ADamagedShowedFileStartsEmpty) {
  core::LocalFileService::CreateDirectory((root / "saved").string());
  // These bytes do not read back as a list of ids. The service must treat that as nothing shown
  // yet and still offer a picture.
  core::LocalFileService::WriteAllBytes("\xc1\xc1", (root / "saved/NewChannel_Showed").string());
  SetCandidates({"A"});
  auto service = Fresh();
  EXPECT_TRUE(service->showed().empty());
  EXPECT_EQ(service->GetRendomLevel(), "A");
}

TEST(InstallServices, TheStartUpMakesTheRealServicesAndModel) {
  net::InstallServices();
  auto web = core::BootFactories::Make<core::WebRequestService>();
  auto channel = core::BootFactories::Make<core::NewChannelService>();
  auto model = core::BootFactories::Make<core::LaunchDataModel>();
  auto remote = core::BootFactories::Make<core::RemoteApiService>(std::string("unused"));
  // The factories are shared by the whole program, so they are cleared for later tests. The
  // objects already made belong to the pointers above and stay valid.
  core::BootFactories::Clear();
  // Make is asked for the core types, so only the dynamic casts show that the net implementations
  // were installed behind them.
  EXPECT_NE(dynamic_cast<net::WebRequestService*>(web.get()), nullptr);
  EXPECT_NE(dynamic_cast<net::NewChannelService*>(channel.get()), nullptr);
  EXPECT_NE(dynamic_cast<net::LaunchDataModel*>(model.get()), nullptr);
  EXPECT_NE(dynamic_cast<net::RemoteApiService*>(remote.get()), nullptr);
  EXPECT_EQ(model->name(), "LaunchDataModel");
}

}  // namespace
