// The picture lists against the local content server over HTTPS on loopback
// and against the offline content: paging by offset, the shared fetch, the
// end of a list, finished pictures held back and put back, pins across pages,
// a failing page, and the substitute pages of an app that has never been online.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>

#include "core/LocalFileService.h"
#include "data/GamePlayModel.h"
#include "data/lists/LevelList.h"
#include "data/lists/LevelListDic.h"
#include "data/offline/OfflineController.h"
#include "net/api/RemoteApiService.h"
#include "tests/net/NetTestSupport.h"
#include "tests/tools/TestServer.h"
#include "tools/content-server/ServerLayout.h"

namespace {

namespace fs = std::filesystem;
using data::LevelList;

constexpr const char* kForYou = "1ce68d70-d2ee-3199-9fa1-d3af2afe6ef9";
const std::string kListPath = "/api/brindlemere/painting/list/";

class PictureLists : public nettest::NetTest {
 protected:
  PictureLists() : nettest::NetTest(false) {}
  void SetUp() override {
    nettest::NetTest::SetUp();
    engine::WebRequest::SetBackend(nullptr);
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("brindlemere-lists-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_);
    engine::Device::Get().persistentDataPath = (root_ / "GameData").string();
    auto filesOwned = std::make_unique<core::LocalFileService>();
    filesOwned->Init({});
    files = filesOwned.get();
    core::Framework::serviceProvider()->RegisterService(std::move(filesOwned));
    model = std::make_unique<data::GamePlayModel>();
    model->Init(*files);
    auto load = model->CreateLoadJob()();
    ASSERT_TRUE(StepUntil([&] { return load.IsDone(); }));
    data::OfflineController::Reset();
    data::OfflineController::receivedRemoteLaunchData = true;
    LevelList::IsShowColoredPics = true;
  }
  void TearDown() override {
    LevelList::IsShowColoredPics = true;
    data::OfflineController::receivedRemoteLaunchData = false;
    data::OfflineController::Reset();
    server.reset();
    model.reset();
    nettest::NetTest::TearDown();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void StartServer() {
    server = std::make_unique<tools::testing::TestServer>();
    tools::LayOutServerFolder(fs::path(BRINDLEMERE_CONTENT_DIR) / "generated", server->root());
    remote = std::make_unique<net::RemoteApiService>(server->Url("/api"));
    // The served "For You" list, in its order.
    auto all = Await(remote->LibraryViewLevelListApi()->Run(kForYou, 0, 999, 1, ""));
    ASSERT_TRUE(all);
    for (auto& level : *all) served.push_back(level->id);
    ASSERT_GE(served.size(), 11u);
    server->server().ClearRequests();
  }
  std::unique_ptr<LevelList> ForYouList() {
    auto list = std::make_unique<LevelList>("For You", remote->LibraryViewLevelListApi(), model.get());
    list->id = kForYou;
    return list;
  }
  template <class T>
  T Await(engine::Task<T> task) {
    EXPECT_TRUE(StepUntil([&] { return task.IsDone(); }, 6000));
    return task.Result();
  }
  std::vector<std::string> Offsets() const {
    std::vector<std::string> out;
    for (auto& r : server->server().Requests()) {
      if (r.path != kListPath) continue;
      auto at = r.query.find("&offset=");
      out.push_back(r.query.substr(at + 8, r.query.find('&', at + 1) - at - 8));
    }
    return out;
  }
  static std::vector<std::string> Ids(const LevelList& list) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < list.Count(); ++i) out.push_back(list[i]->id);
    return out;
  }
  // Registers the record first, so that the list's page takes this one, finished.
  void MarkFinished(const std::string& id) {
    auto level = std::make_shared<data::LevelInfoExtendable>(id);
    level->progressData = data::GamePlayModel::GenerateLevelProgress(id);
    level->progressData->percentage = 100;
    auto registering = model->RegisterLevels(std::make_shared<std::vector<data::GamePlayModel::Level>>(1, level));
    ASSERT_TRUE(StepUntil([&] { return registering.IsDone(); }));
  }

  core::LocalFileService* files = nullptr;
  std::unique_ptr<data::GamePlayModel> model;
  std::unique_ptr<tools::testing::TestServer> server;
  std::unique_ptr<net::RemoteApiService> remote;
  std::vector<std::string> served;

 private:
  fs::path root_;
};

TEST_F(PictureLists, PagesByOffsetShareOneFetchAndStopAtAShortPage) {
  StartServer();
  auto list = ForYouList();
  int changes = 0;
  list->AddListener([&](core::BaseValue&) { ++changes; });
  auto a = list->Expand(4);
  auto b = list->Expand(4);
  EXPECT_EQ(Await(a), 4);
  EXPECT_EQ(Await(b), 4);
  EXPECT_EQ(Offsets(), std::vector<std::string>{"0"});
  EXPECT_EQ(changes, 1);

  while (!list->endReached) ASSERT_GT(Await(list->Expand(4)), 0);
  EXPECT_EQ(Ids(*list), served);  // in order, nothing twice
  const auto calls = Offsets().size();
  EXPECT_EQ(Offsets().back(), std::to_string(4 * (calls - 1)));

  // At the end a list answers 0 after a frame, without asking the server.
  auto atEnd = list->Expand(4);
  EXPECT_FALSE(atEnd.IsDone());
  EXPECT_EQ(Await(atEnd), 0);
  EXPECT_EQ(Offsets().size(), calls);
  auto dummy = LevelList::Dummy()->Expand(60);
  EXPECT_EQ(Await(dummy), 0);
}

TEST_F(PictureLists, HeldBackFinishedPicturesSkipTheOverlapAndGoBackInPlace) {
  StartServer();
  MarkFinished(served[1]);
  MarkFinished(served[5]);
  LevelList::IsShowColoredPics = false;
  auto list = ForYouList();
  EXPECT_EQ(Await(list->Expand(4)), 4);
  EXPECT_EQ(Ids(*list), (std::vector<std::string>{served[0], served[2], served[3]}));
  EXPECT_EQ(Await(list->Expand(4)), 4);
  // Finished while the list is shown: hidden one by one.
  model->GetLevel(served[4])->progressData = data::GamePlayModel::GenerateLevelProgress(served[4]);
  model->GetLevel(served[4])->progressData->percentage = 100;
  list->RemoveColoredLevel(served[4]);
  while (!list->endReached) Await(list->Expand(4));
  // Pictures hidden in bulk are known only by id, so every page repeats the
  // overlap; the one hidden one by one counts in the offset.
  EXPECT_EQ(Offsets(), (std::vector<std::string>{"0", "3", "5", "7", "9"}));
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < served.size(); ++i)
    if (i != 1 && i != 4 && i != 5) shown.push_back(served[i]);
  EXPECT_EQ(Ids(*list), shown);

  // A finished picture is not put back by a reset that leaves it finished.
  EXPECT_TRUE(list->ResetColoredLevelById(served[1]));
  EXPECT_EQ(Ids(*list), shown);
  EXPECT_FALSE(list->ResetColoredLevelById(served[0]));

  LevelList::IsShowColoredPics = true;
  list->ResetToCompleteList();
  list->ClearColoredDict();
  EXPECT_EQ(Ids(*list), served);
}

TEST_F(PictureLists, AResetPictureGoesBackOnceAndAPinHoldsAcrossPages) {
  StartServer();
  MarkFinished(served[2]);
  LevelList::IsShowColoredPics = false;
  auto list = ForYouList();
  list->InsertLevelAt(served[9], 1);
  list->InsertLevelAt(served[9], 2);  // a second pin moves the first
  Await(list->Expand(4));
  EXPECT_EQ(Ids(*list), (std::vector<std::string>{served[0], served[1], served[3]}));
  model->GetLevel(served[2])->progressData->percentage = 0;
  EXPECT_TRUE(list->ResetColoredLevelById(served[2]));
  EXPECT_TRUE(list->ResetColoredLevelById(served[2]));
  EXPECT_EQ(Ids(*list), (std::vector<std::string>{served[0], served[1], served[2], served[3]}));

  while (!list->endReached) Await(list->Expand(4));
  auto ids = Ids(*list);
  ASSERT_EQ(ids.size(), served.size());
  EXPECT_EQ(ids[2], served[9]);                              // pinned
  EXPECT_EQ(ids[9], served[2]);                              // swapped with it
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
}

TEST_F(PictureLists, AFailingPageLeavesTheListAsItWasAndTheNextFetchRetries) {
  StartServer();
  auto list = ForYouList();
  ASSERT_EQ(Await(list->Expand(4)), 4);
  const auto before = Ids(*list);
  server->server().Script(kListPath, {tools::ScriptStep{.body = R"({"status":0,"data":[{"id":"x","cropaxis":[1,2,3]}]})",
                                                        .contentType = "application/json"}});
  EXPECT_EQ(Await(list->Expand(4)), -1);
  EXPECT_EQ(Ids(*list), before);
  EXPECT_FALSE(list->endReached);
  EXPECT_FALSE(list->fetching());
  EXPECT_EQ(Await(list->Expand(4)), 4);
  EXPECT_EQ(Offsets(), (std::vector<std::string>{"0", "4", "4"}));
  EXPECT_EQ(list->Count(), 8u);
}

TEST_F(PictureLists, AListDestroyedWhileItsPageIsInFlightIsLeftAlone) {
  StartServer();
  auto list = ForYouList();
  auto fetch = list->Expand(4);
  ASSERT_FALSE(fetch.IsDone());
  list.reset();  // the page that leaves it
  // The list's own request goes with it; whatever still arrives must not touch the list.
  StepUntil([&] { return fetch.IsDone(); }, 300);
  if (fetch.IsDone()) {
    EXPECT_EQ(fetch.Result(), -1);
  }
}

TEST_F(PictureLists, WithoutLaunchDataFromTheServerListsShowTheOfflineContent) {
  data::OfflineController::receivedRemoteLaunchData = false;
  // Nothing listens there: a list that asked the server would never finish.
  net::RemoteApiService remoteApi("https://127.0.0.1:9/api");
  data::LevelListDic library("", remoteApi.LibraryViewLevelListApi(), model.get());
  data::LevelListDic collections("", remoteApi.CollectionViewLevelListApi(), model.get());
  LevelList daily("", remoteApi.DailyViewLevelListApi(), model.get());

  auto& forYou = library[kForYou];
  forYou.catalogName = "For You";
  auto& characters = library["149f6bcc-88f9-30ce-a5d9-a94b2a81134a"];
  characters.catalogName = "Characters";
  EXPECT_EQ(&library[kForYou], &forYou);
  EXPECT_EQ(library.GetLevelList(), (std::vector<LevelList*>{&forYou, &characters}));

  EXPECT_EQ(Await(forYou.Expand(60)), 10);
  EXPECT_EQ(Await(characters.Expand(60)), 30);
  EXPECT_EQ(Await(collections["5ed58a5d-36c8-3738-b036-35f0e4c8055d"].Expand(999)), 2);
  EXPECT_EQ(Await(daily.Expand(40)), 30);
  EXPECT_EQ(forYou[0]->id, "6d848512-8671-3f12-9e8a-fabc015aea3d");
  EXPECT_EQ(characters[29]->id, "tempLevel_");
  EXPECT_TRUE(forYou.endReached && characters.endReached && daily.endReached);
  EXPECT_FALSE(characters.OriginalIndexOf("tempLevel_"));

  // When the server's launch data arrives, placeholder lists empty; real pictures stay.
  forYou.ClearBlank();
  characters.ClearBlank();
  EXPECT_EQ(forYou.Count(), 10u);
  EXPECT_FALSE(forYou.endReached);
  EXPECT_EQ(characters.Count(), 0u);
  collections.Clear();
  EXPECT_EQ(collections.Count(), 0u);
}

}  // namespace
