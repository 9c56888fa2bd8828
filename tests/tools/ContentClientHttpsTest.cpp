// The content-server client against the local content server over real HTTPS
// on loopback, with the generated sample pictures: list pages, launch data,
// a package download, failing servers and the phone headers.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/DataService.h"
#include "net/api/RemoteApiService.h"
#include "net/channel/NewChannelService.h"
#include "net/launch/LaunchDataModel.h"
#include "platform/engine/Log.h"
#include "tests/net/NetTestSupport.h"
#include "tests/tools/TestServer.h"
#include "tools/content-server/ServerLayout.h"

namespace {

namespace fs = std::filesystem;
using tools::ScriptStep;

// This id is used both to ask for list pages and as the expected first category of the launch
// data, so the sample pictures and this constant have to change together.
constexpr const char* kForYou = "1ce68d70-d2ee-3199-9fa1-d3af2afe6ef9";
constexpr const char* kFestival = "5ed58a5d-36c8-3738-b036-35f0e4c8055d";
// Scripts and request look-ups go by the exact path without the query, so these must match what
// the client sends, down to the trailing slash.
const std::string kListPath = "/api/brindlemere/painting/list/";
const std::string kLaunchPath = "/api/brindlemere/banner_and_category_and_collection/list/";

// Each test gets its own server with the sample files laid out in its folder, and a client service
// pointed at it. Tests script faulty answers by path, run the client by stepping frames, then
// compare the results with the requests the server recorded.
class ContentClientHttps : public nettest::NetTest {
 protected:
  ContentClientHttps() : nettest::NetTest(false) {}
  void SetUp() override {
    nettest::NetTest::SetUp();
    // This follows the base set-up so that no substitute backend stays in place and the requests
    // really reach the server.
    engine::WebRequest::SetBackend(nullptr);
    server = std::make_unique<tools::testing::TestServer>();
    tools::LayOutServerFolder(fs::path(BRINDLEMERE_CONTENT_DIR) / "generated", server->root());
    auto remoteOwned = std::make_unique<net::RemoteApiService>(server->Url("/api"));
    // The provider takes ownership in the next line, so the plain pointer is taken first and is
    // good only as long as the service stays registered.
    remote = remoteOwned.get();
    core::Framework::serviceProvider()->RegisterService(std::move(remoteOwned));
  }
  void TearDown() override {
    // The hooks are shared between tests and may capture a test's local variables by reference, so
    // they are cleared before another test can call them.
    net::LaunchDataHooks::Shared() = {};
    server.reset();
    nettest::NetTest::TearDown();
  }
  // Nothing blocks here: frames are stepped until the task is done, and then its result is read.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }));
    return task.Result();
  }
  // The records come back as copies in the order of arrival. Without a match the result is empty,
  // and callers that use at(0) then get an exception.
  std::vector<tools::RequestRecord> RequestsFor(const std::string& path) const {
    std::vector<tools::RequestRecord> out;
    for (auto& r : server->server().Requests())
      if (r.path == path) out.push_back(r);
    return out;
  }

  std::unique_ptr<tools::testing::TestServer> server;
  net::RemoteApiService* remote = nullptr;
};

TEST_F(ContentClientHttps, EveryListEndpointFetchesConvertsAndPages) {
  auto library = remote->LibraryViewLevelListApi();
  auto first = Await(library->Run(kForYou, 0, 4, 1, ""));
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 4u);
  // Offset 4 carries on where the first page of four ended. The differing first ids below show
  // that the offset was honoured and the same page was not sent twice.
  auto second = Await(library->Run(kForYou, 4, 60, 1, ""));
  ASSERT_TRUE(second);
  EXPECT_GT(second->size(), 0u);
  EXPECT_LT(second->size(), 60u);  // a short page ends the list
  EXPECT_NE((*first)[0]->id, (*second)[0]->id);
  EXPECT_EQ((*first)[0]->zipAddress, server->Url("/zip/" + (*first)[0]->id + ".zip"));
  EXPECT_EQ((*first)[0]->test, "0");

  auto requests = RequestsFor(kListPath);
  ASSERT_EQ(requests.size(), 2u);
  const std::string& q = requests[0].query;
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(q.rfind("version=", 0), 0u);
  // The query is checked in pieces because the values between them, such as the user id and the
  // date, are not fixed.
  for (const char* key : {"&id=1ce68d70-d2ee-3199-9fa1-d3af2afe6ef9&offset=0&limit=4&day=1&userid=", "&date=",
                          "&insertPos1=6&insertPos2=7&newreport_id=noinsert&recommend=&new_badge_open=",
                          "&open_day=1"})
    EXPECT_NE(q.find(key), std::string::npos) << key << " in " << q;

  auto collection = Await(remote->CollectionViewLevelListApi()->Run(kFestival, 0, 999, 1, ""));
  ASSERT_TRUE(collection);
  EXPECT_EQ(collection->size(), 5u);
  // The extra query text is passed on purpose: the daily list has to drop it, as the last check on
  // its query shows.
  auto daily = Await(remote->DailyViewLevelListApi()->Run("", 0, 40, 1, "&ignored=1"));
  ASSERT_TRUE(daily);
  EXPECT_EQ(daily->size(), 4u);
  auto dailyQuery = RequestsFor("/api/brindlemere/paintingdaily/list/").at(0).query;
  EXPECT_NE(dailyQuery.find("&time_zone=utc&new_badge_open="), std::string::npos);
  EXPECT_EQ(dailyQuery.find("ignored"), std::string::npos);

  auto fixed = remote->FixedIdInquireApi();
  auto one = Await(fixed->Run(std::vector<std::string>{(*first)[1]->id}));
  ASSERT_TRUE(one);
  ASSERT_EQ(one->size(), 1u);
  EXPECT_EQ((*one)[0]->id, (*first)[1]->id);
  // The double slash is part of the path as the client sends it. With one id asked for, id1 is
  // filled and id2 is still sent, but empty.
  auto fixedQuery = RequestsFor("/api/brindlemere/one_paint//").at(0).query;
  EXPECT_NE(fixedQuery.find("&id1=" + (*first)[1]->id + "&id2=&date="), std::string::npos);
}

TEST_F(ContentClientHttps, LaunchDataArrivesAfterTheOfflineDefaults) {
  auto dataOwned = std::make_unique<core::DataService>();
  auto* dataService = dataOwned.get();
  core::Framework::serviceProvider()->RegisterService(std::move(dataOwned));
  auto channelOwned = std::make_unique<net::NewChannelService>();
  auto* channel = channelOwned.get();
  core::Framework::serviceProvider()->RegisterService(std::move(channelOwned));
  // The defaults hook has to be in place before the job runs, since the job fills the list from
  // it.
  net::LaunchDataHooks::Shared().defaults = [] {
    net::LaunchData d;
    d.categorys.push_back(net::Category{"offline", "Offline", "Offline"});
    return d;
  };
  int rewardImages = 0;
  net::LaunchDataHooks::Shared().levelRewardImage = [&](int, const std::string&) { ++rewardImages; };
  auto& model = dataService->SetModel(std::make_unique<net::LaunchDataModel>());
  auto& list = model.launchDataList();
  auto job = list.CreateLoadJob();
  // No frame is stepped between the call and the check, so the job itself ends with the offline
  // defaults while the remote load goes on separately.
  auto load = job();
  ASSERT_TRUE(load.IsDone());
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list[0].categorys.at(0).id, "offline");

  ASSERT_TRUE(StepUntil([&] { return list.remoteLoad().IsDone(); }, 6000));
  ASSERT_EQ(list.Count(), 1u);
  // The remote data replaces the defaults: there is still one entry, it has two categories, and
  // the first is no longer the offline one.
  ASSERT_EQ(list[0].categorys.size(), 2u);
  EXPECT_EQ(list[0].categorys[0].id, kForYou);
  ASSERT_EQ(list[0].themes.size(), 1u);
  ASSERT_EQ(list[0].themes[0].activities.size(), 1u);  // two rewards, one activity
  EXPECT_EQ(list[0].themes[0].activities[0].reward.items.size(), 2u);
  EXPECT_EQ(list[0].highlights.at(0).color, "#7d8eb9");
  // The hook runs once per reward, so it counts two although both rewards were gathered into one
  // activity.
  EXPECT_EQ(rewardImages, 2);
  EXPECT_EQ(channel->candidates().size(), 3u);
  EXPECT_NE(RequestsFor(kLaunchPath).at(0).query.find("&newreport=true&language="), std::string::npos);
}

TEST_F(ContentClientHttps, AWronglyTypedLaunchDataKeepsTheDefaults) {
  server->server().Script(kLaunchPath, {ScriptStep{.body = R"([{"status":0,"banner_data":"none"}])",
                                                   .contentType = "application/json"}});
  net::LaunchDataHooks::Shared().defaults = [] {
    net::LaunchData d;
    // The 7 is a marker: finding it after the remote load shows that the defaults were left alone.
    d.gdpr = 7;
    return d;
  };
  net::LaunchDataModel model;
  auto& list = model.launchDataList();
  engine::LogCapture log;
  auto job = list.CreateLoadJob();
  // The job's own task is not waited for; the remote load below is what fails and has to be over
  // before the checks.
  job().Forget();
  ASSERT_TRUE(StepUntil([&] { return list.remoteLoad().IsDone(); }));
  EXPECT_EQ(list[0].gdpr, 7);
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "banner_data"));
}

TEST_F(ContentClientHttps, AServerErrorIsRepeatedUntilTheListComes) {
  // Only the first request meets this step. The repeat finds the script used up and gets the
  // normal list, which makes two requests in all.
  server->server().Script(kListPath, {ScriptStep{.status = 500}});
  auto page = Await(remote->LibraryViewLevelListApi()->Run(kForYou, 0, 60, 1, ""));
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->empty());
  EXPECT_EQ(server->server().CountFor(kListPath), 2);
  // The failed first attempt leaves no state of its own; the run is recorded as one request and
  // one success.
  EXPECT_EQ(retries.states, (std::vector<std::string>{"request", "request_success"}));
}

TEST_F(ContentClientHttps, AWronglyTypedOrBrokenListGivesNoResult) {
  engine::LogCapture log;
  // The three bodies have a number as id, an unfitting cropaxis and no data at all. Each run uses
  // up one step, so a broken body must not be repeated: a first run that retried would go through
  // all three and then receive the real list.
  server->server().Script(kListPath, {ScriptStep{.body = R"({"status":0,"data":[{"id":12}]})",
                                                 .contentType = "application/json"},
                                      ScriptStep{.body = R"({"status":0,"data":[{"id":"a","cropaxis":[1,2,3]}]})",
                                                 .contentType = "application/json"},
                                      ScriptStep{.body = R"({"status":0})", .contentType = "application/json"}});
  auto api = remote->LibraryViewLevelListApi();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Await(api->Run(kForYou, 0, 60, 1, ""))) << i;
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Request"));  // no "Request succeeded"
  EXPECT_FALSE(log.Contains("Request succeeded"));
}

TEST_F(ContentClientHttps, APackageDownloadsWholeAndACutOneFails) {
  auto list = Await(remote->LibraryViewLevelListApi()->Run(kForYou, 0, 2, 1, ""));
  ASSERT_TRUE(list && list->size() == 2u);
  const std::string id = (*list)[0]->id;
  auto download = web->BuildRequest<net::EngineHttpRequest>(5);
  download->url = *(*list)[0]->zipAddress;
  download->timeout = 15;
  Await(download->Run());
  ASSERT_TRUE(download->succeeded());
  // The size is compared with the file the server sends from, so a short or padded download would
  // show.
  EXPECT_EQ(download->data()->size(), fs::file_size(server->root() / "files/zip" / (id + ".zip")));
  EXPECT_FLOAT_EQ(download->progress(), 1.0f);

  const std::string cutPath = "/zip/" + (*list)[1]->id + ".zip";
  // The answer breaks off after 100 bytes, and the client must give out no data instead of the
  // part that came. With a single step, a repeated download would get the whole file and this test
  // would fail.
  server->server().Script(cutPath, {ScriptStep{.truncateAfter = 100}});
  auto cut = web->BuildRequest<net::EngineHttpRequest>(5);
  cut->url = *(*list)[1]->zipAddress;
  Await(cut->Run());
  EXPECT_FALSE(cut->succeeded());
  EXPECT_EQ(cut->data(), nullptr);
}

TEST_F(ContentClientHttps, ASlowServerTimesOut) {
  engine::LogCapture log;
  server->server().Script("/zip/slow.zip", {ScriptStep{.delayMs = 2500}});
  auto slow = web->BuildRequest<net::EngineHttpRequest>(5);
  slow->url = server->Url("/zip/slow.zip");
  // The answer is held back for 2.5 s, well past this limit, so the request ends before anything
  // arrives.
  slow->timeout = 1;
  Await(slow->Run());
  EXPECT_FALSE(slow->succeeded());
  EXPECT_TRUE(log.Contains(engine::LogType::Warning, ">>> Web request connection error"));
}

TEST_F(ContentClientHttps, APhoneSendsItsClientHeadersInOrder) {
  engine::Device::Get().platform = engine::RuntimePlatform::IPhonePlayer;
  auto page = Await(remote->LibraryViewLevelListApi()->Run(kForYou, 0, 1, 1, ""));
  ASSERT_TRUE(page);
  std::vector<std::string> names;
  // The records are kept in a local variable because the loop below refers into them; a temporary
  // could be gone before the loop ran.
  const auto requests = RequestsFor(kListPath);
  ASSERT_EQ(requests.size(), 1u);
  // Only the system header keeps its value, giving x-client-os=iOS; for the others just the name
  // and its place in the order are compared.
  for (const auto& [name, value] : requests[0].headers)
    if (name.rfind("x-", 0) == 0) names.push_back(name + (name == "x-client-os" ? "=" + value : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"x-client-version", "x-user-taid", "x-client-os=iOS", "x-client-timestamp",
                                             "x-client-language", "x-client-country", "x-client-zone"}));
}

}  // namespace
