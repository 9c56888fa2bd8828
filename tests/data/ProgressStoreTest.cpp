// The picture registry, progress files, favourites and the gallery lists,
// across restarts of the model over the same data folder.

#include <gtest/gtest.h>

#include "data/GalleryLevelList.h"
#include "data/records/formats/NrbfCollections.h"
#include "tests/data/PictureDataFixture.h"

namespace data {
namespace {

namespace fs = std::filesystem;

class ProgressStoreTest : public test::PictureDataTest {
 protected:
  std::shared_ptr<LevelInfoExtendable> Picture(const std::string& id) {
    auto info = std::make_shared<LevelInfoExtendable>(id);
    info->sizeType = "normal";
    info->zipAddress = "aa_zip_none.txt";
    return info;
  }
  // The progress points to the picture, but the picture's progressData is not set here. A test
  // that needs the link in both directions sets it itself.
  std::shared_ptr<LevelProgressExtendable> Played(const std::shared_ptr<LevelInfoExtendable>& info, int percentage) {
    auto p = GamePlayModel::GenerateLevelProgress(info->id);
    p->levelInfo = info;
    p->percentage = percentage;
    p->playTime = 75;
    p->previousOperation = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{4, 2});
    return p;
  }
  // Lets the chained list and registry writes reach the disk.
  void Settle() { player.StepUntil([] { return false; }, 40, 2); }
  // Result() throws the exception of a failed task, so a failure inside the model also fails the
  // test. The ASSERT leaves just this helper, so after a timeout the calling test still goes on.
  void Run(const engine::Task<>& task) {
    ASSERT_TRUE(Finish(task));
    task.Result();
  }
};

// Saving with true puts the picture at the front of the list that fits its percentage: "bbbb" is
// saved last and leads, then 100 moves "aaaa" to the completed list.
TEST_F(ProgressStoreTest, SavedProgressMovesBetweenTheGalleryListsAndSurvivesARestart) {
  {
    auto model = StartModel();
    auto a = Picture("aaaa"), b = Picture("bbbb");
    auto pa = Played(a, 40), pb = Played(b, 10);
    Run(model->SaveProgress(pa, true));
    Run(model->SaveProgress(pb, true));
    EXPECT_EQ(model->galleryLevelListInProgress().idList(), (std::vector<std::string>{"bbbb", "aaaa"}));
    pa->percentage = 100;
    Run(model->SaveProgress(pa, true));
    EXPECT_EQ(model->galleryLevelListCompleted().idList(), (std::vector<std::string>{"aaaa"}));
    EXPECT_EQ(model->galleryLevelListInProgress().idList(), (std::vector<std::string>{"bbbb"}));
    pa->percentage = 0;  // a reset goes back to the front of the pictures in progress
    Run(model->SaveProgress(pa, true));
    EXPECT_EQ(model->galleryLevelListInProgress().idList(), (std::vector<std::string>{"aaaa", "bbbb"}));
    pb->playTime = 999;
    // With false the progress is written but the order of the list stays, so "bbbb" does not move
    // ahead of "aaaa". The 999 read after the restart shows that the file was saved all the same.
    Run(model->SaveProgress(pb, false));
    EXPECT_EQ(model->galleryLevelListInProgress().idList(), (std::vector<std::string>{"aaaa", "bbbb"}));
    Settle();
  }
  auto model = StartModel();
  EXPECT_EQ(model->registryIds(), (std::vector<std::string>{"aaaa", "bbbb"}));
  auto& list = model->galleryLevelListInProgress();
  EXPECT_EQ(list.idList(), (std::vector<std::string>{"aaaa", "bbbb"}));
  // The ids are known as soon as the model has started, but the records behind them are loaded by
  // Expand. Asking for 20 when there are 2 is fine.
  auto expand = list.Expand(20);
  Run(expand);
  ASSERT_EQ(list.Count(), 2u);
  // The bare records are filled from the stored picture details.
  EXPECT_EQ(list[1]->sizeType, "normal");
  EXPECT_EQ(list[1]->progressData->playTime, 999);
  EXPECT_EQ(*list[0]->progressData->previousOperation, (std::vector<int32_t>{4, 2}));
  EXPECT_EQ(model->GetLevel("bbbb"), list[1]);
}

TEST_F(ProgressStoreTest, FavouritesRegisterUnplayedPicturesAndOutliveADeletedProgress) {
  auto model = StartModel();
  auto a = Picture("aaaa");
  // An unplayed picture has no progress to hold the mark, so the toggle creates a record with
  // percentage -1, which still counts as untouched.
  Run(model->ToggleFavourite(a));
  ASSERT_TRUE(a->progressData);
  EXPECT_EQ(a->progressData->percentage, -1);
  EXPECT_TRUE(model->IsRegistered("aaaa"));
  EXPECT_EQ(model->galleryFavouriteList().idList(), (std::vector<std::string>{"aaaa"}));

  auto played = Played(a, 30);
  // This new progress replaces the one that ToggleFavourite marked, so the mark has to be set
  // again before saving.
  played->favourite = true;
  a->progressData = played;
  Run(model->SaveProgress(played, true));
  // Deleting takes the picture out of the list in progress, but the favourite mark keeps it
  // registered. After the restart its percentage is -1 again, not 30.
  Run(model->DeleteProgress(played));
  EXPECT_TRUE(model->galleryLevelListInProgress().empty());
  EXPECT_TRUE(model->IsRegistered("aaaa"));
  Settle();

  auto restarted = StartModel();
  EXPECT_EQ(restarted->galleryFavouriteList().idList(), (std::vector<std::string>{"aaaa"}));
  auto records = restarted->RegisterLevels(std::vector<std::string>{"aaaa"});
  ASSERT_TRUE(Finish(records));
  EXPECT_TRUE(records.Result()[0]->progressData->favourite);
  EXPECT_EQ(records.Result()[0]->progressData->percentage, -1);
  Run(restarted->ToggleFavourite(records.Result()[0]));
  EXPECT_TRUE(restarted->galleryFavouriteList().empty());
}

TEST_F(ProgressStoreTest, RegisteringKeepsTheFirstRecordOfAnId) {
  auto model = StartModel();
  auto first = Picture("aaaa");
  first->test = "0";
  auto second = Picture("aaaa");
  second->test = "B";
  second->categories = "Animals";
  auto infos = std::make_shared<std::vector<std::shared_ptr<LevelInfoExtendable>>>(
      std::vector<std::shared_ptr<LevelInfoExtendable>>{first, second});
  // The vector is changed in place: its second slot now points to the first record, which takes
  // over test and categories from the second. Other holders of the first record therefore see the
  // new values, and callers should go on with the records in the vector.
  Run(model->RegisterLevels(infos));
  EXPECT_EQ((*infos)[1], first);
  EXPECT_EQ(first->test, "B");
  EXPECT_EQ(first->categories, "Animals");
  // Registering by id alone can only load what is stored, so an unknown id fails the task.
  auto unknown = model->RegisterLevels(std::vector<std::string>{"zzzz"});
  EXPECT_EQ(FailureOf(unknown), "Level is not available on local storage !!!");
}

TEST_F(ProgressStoreTest, UnsafeIdsNeverBecomePaths) {
  auto model = StartModel();
  for (const std::string id : {"../escape", "registry", "images", "a/b", ""}) {
    // The refusal arrives as a failure of the returned task, so a caller that never looks at the
    // result would miss it.
    auto save = model->SaveProgress(Played(Picture(id), 10), true);
    EXPECT_NE(FailureOf(save).find("Unsafe picture id"), std::string::npos) << id;
  }
  // This is where "../escape" would land if it were joined to the save folder with the .data
  // ending.
  EXPECT_FALSE(fs::exists(fs::path(files->saveRoot()).parent_path() / "escape.data"));
}

TEST_F(ProgressStoreTest, ADamagedRegistryIsSetAsideAndRebuilt) {
  {
    auto model = StartModel();
    Run(model->SaveProgress(Played(Picture("aaaa"), 10), true));
    Settle();
  }
  // The first model is gone by now, so it can't write over the damaged file. The new bytes hold no
  // ids, so "aaaa" has to be recovered from what else is in the data folder.
  core::LocalFileService::WriteAllBytes("not a registry", files->saveRoot() + "/registry.data");
  auto model = StartModel();
  EXPECT_EQ(model->registryIds(), (std::vector<std::string>{"aaaa"}));
  EXPECT_TRUE(fs::exists(files->saveRoot() + "/registry.data.bad"));
}

TEST_F(ProgressStoreTest, GalleryPagesLoadOnceAndSkipPicturesNoLongerRegistered) {
  auto model = StartModel();
  std::vector<std::string> ids;
  for (int i = 0; i < 45; ++i) {
    std::string id = "pic" + std::to_string(i);
    Run(model->SaveProgress(Played(Picture(id), 10), false));
    ids.push_back(id);
  }
  // The list now has 46 ids, one of them unknown to the model. The first page still reaches 40
  // pictures, as the unknown id is dropped and does not use up a place.
  ids.insert(ids.begin() + 3, "gone");
  GalleryLevelList list("galleryLevelListInProgress", model.get());
  list.SetIds(ids);
  auto first = list.Expand(40);
  auto second = list.Expand(40);  // waits for the same page load
  Run(second);
  Run(first);
  EXPECT_EQ(list.Count(), 40u);
  EXPECT_EQ(list.idList().size(), 45u);  // "gone" was dropped
  // 5 pictures are left, so a request for 20 ends at 45 and sets the end mark. A further Expand
  // finishes normally and adds nothing.
  Run(list.Expand(20));
  EXPECT_EQ(list.Count(), 45u);
  EXPECT_TRUE(list.endReached());
  Run(list.Expand(20));
  EXPECT_EQ(list.Count(), 45u);
}

}  // namespace
}  // namespace data
