// Picture records, packs, the id rule and the change-notification contract.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "data/records/AchievementRecord.h"
#include "data/records/LevelInfoExtendablePack.h"
#include "data/records/LevelProgressExtendable.h"
#include "data/records/PictureId.h"

namespace data {
namespace {

// A wallpaper shows a window 1080 high out of 2180, centred at (1 - thumbnailClipPos) * 2180. With
// 0.5 the centre is 1090, so the window runs from 1090 - 540 = 550 to 1090 + 540 = 1630.
TEST(PictureRecords, ThumbnailWindowOfWallpapersOnly) {
  LevelInfoExtendable level("a");
  level.sizeType = "wallpaper";
  level.thumbnailClipPos = 0.5f;
  EXPECT_FLOAT_EQ(level.uvMin()[1], 550.0f / 2180);
  EXPECT_FLOAT_EQ(level.uvMax()[1], 1630.0f / 2180);
  EXPECT_EQ(level.uvMin()[0], 0);
  EXPECT_EQ(level.uvMax()[0], 1);
  // At 1 the centre is 0, so half of the window lies outside the image. The result is not clamped,
  // and code that uses these coordinates must expect values below 0.
  level.thumbnailClipPos = 1;
  EXPECT_FLOAT_EQ(level.uvMin()[1], -540.0f / 2180);
  EXPECT_FLOAT_EQ(level.uvMax()[1], 540.0f / 2180);
  // Any other kind, "Wallpaper" included, shows the whole image.
  for (const char* kind : {"normal", "Wallpaper"}) {
    level.sizeType = kind;
    EXPECT_EQ(level.uvMin(), (TextureCoord{0, 0}));
    EXPECT_EQ(level.uvMax(), (TextureCoord{1, 1}));
  }
}

// Progress decides first, then the form of the address: an untouched picture uses its
// thumbnailImageAddress, a started one uses a file in the folder passed in.
TEST(PictureRecords, ThumbnailSourceFollowsProgress) {
  LevelInfoExtendable level("6d848512-8671-3f12-9e8a-fabc015aea3d");
  level.thumbnailImageAddress = "https://h/thumbnail/a.jpg";
  EXPECT_TRUE(level.untouched());
  EXPECT_EQ(level.ThumbnailRequestFor("/c").source, ThumbnailRequest::Source::Remote);

  level.progressData = std::make_shared<LevelProgressExtendable>();
  level.progressData->percentage = -1;  // favourite mark only
  EXPECT_TRUE(level.untouched());
  EXPECT_EQ(level.ThumbnailRequestFor("/c").address, "https://h/thumbnail/a.jpg");

  // 0 already counts as started, so the boundary lies between -1 and 0. The local file is now
  // chosen although the remote address is still set.
  level.progressData->percentage = 0;
  EXPECT_FALSE(level.untouched());
  auto local = level.ThumbnailRequestFor("/c");
  EXPECT_EQ(local.source, ThumbnailRequest::Source::Local);
  EXPECT_EQ(local.address, "/c/6d848512-8671-3f12-9e8a-fabc015aea3d_thumbnail.png");

  level.progressData = nullptr;
  level.thumbnailImageAddress = "aa_img_63ca.jpg";
  EXPECT_EQ(level.ThumbnailRequestFor("/c").source, ThumbnailRequest::Source::AssetAddress);

  // An id that may not name a file never reaches a path.
  LevelInfoExtendable unsafe("../x");
  unsafe.progressData = std::make_shared<LevelProgressExtendable>();
  unsafe.thumbnailImageAddress = "https://h/t.jpg";
  EXPECT_EQ(unsafe.ThumbnailRequestFor("/c").source, ThumbnailRequest::Source::Remote);

  // No handle yet: the first read asks the source, as does every validation.
  struct CountingSource : IThumbnailSource {
    // Returning null leaves the level without a handle, so the count shows how often the source
    // was asked: once by thumbnailImage and once by ValidateThumbnailImage.
    int made = 0;
    std::shared_ptr<ThumbnailImage> ThumbnailFor(const ThumbnailRequest&) override {
      ++made;
      return nullptr;
    }
  } source;
  level.thumbnailImage(source);
  level.ValidateThumbnailImage(source);
  EXPECT_EQ(source.made, 2);
}

TEST(PictureRecords, CopyFromLeavesIdentityAlone) {
  LevelInfoExtendable source("src");
  source.sizeType = "wallpaper";
  source.imageType = "colored";
  source.superscriptType = LevelInfoSuperscriptTypeEnum::Hot;
  source.unlockType = LevelInfoUnlockEnum::Video;
  source.thumbnailImageAddress = "t";
  source.zipAddress = "z";
  source.onlineDate = engine::DateTime{123, engine::DateTimeKind::Utc};
  source.categories = "For You";
  source.tag = "tag";
  source.test = "1";
  source.thumbnailClipPos = 0.25f;

  // The target's tag and test differ from the source's, so copying either by mistake would show
  // here.
  LevelInfoExtendable target("dst");
  target.tag = "mine";
  target.test = "0";
  target.CopyFrom(source);
  EXPECT_EQ(target.id, "dst");
  EXPECT_EQ(target.tag, "mine");
  EXPECT_EQ(target.test, "0");
  EXPECT_EQ(target.sizeType, "wallpaper");
  EXPECT_EQ(target.superscriptType, LevelInfoSuperscriptTypeEnum::Hot);
  EXPECT_EQ(target.onlineDate.ticks, 123);
  EXPECT_EQ(target.categories, "For You");
  EXPECT_EQ(target.thumbnailClipPos, 0.25f);

  // The overload for a LevelInfo writes what that record has and leaves the rest. The 0.25 from
  // the earlier copy therefore stays, although the kind is no longer "wallpaper".
  LevelInfo legacy;
  legacy.sizeType = "normal";
  target.CopyFrom(legacy);
  EXPECT_EQ(target.sizeType, "normal");
  EXPECT_EQ(target.thumbnailClipPos, 0.25f);  // the legacy record has no clip
}

// The array checks compare pointers, not contents. After the copy both progress records hold the
// same plans and areas, so a change made in place through one shows in the other.
TEST(PictureRecords, ProgressCopyFromSharesArraysAndKeepsAddresses) {
  auto source = std::make_shared<LevelProgressExtendable>();
  source->plans = std::make_shared<LevelProgressExtendable::PlanArray>();
  source->areas = std::make_shared<LevelProgressExtendable::AreaArray>();
  source->previousOperation = std::make_shared<std::vector<int32_t>>(std::vector{4});
  source->percentage = 30;
  source->playTime = 9;
  source->favourite = true;
  source->levelInfo = std::make_shared<LevelInfoExtendable>("s");
  source->levelInfo->zipAddress = "z";

  LevelProgressExtendable target;
  target.id = "t";
  // pdfImage and the id inside levelInfo tie the target to its own picture, so they must survive
  // the copy. The other details in levelInfo do come across, as the zipAddress "z" shows.
  target.pdfImage = "/c/t/t_origin";
  target.levelInfo = std::make_shared<LevelInfoExtendable>("t");
  target.CopyFrom(*source, true);
  EXPECT_EQ(target.plans, source->plans);
  EXPECT_EQ(target.areas, source->areas);
  EXPECT_EQ(target.percentage, 30);
  EXPECT_TRUE(target.favourite);
  EXPECT_EQ(target.pdfImage, "/c/t/t_origin");
  EXPECT_EQ(target.levelInfo->id, "t");
  EXPECT_EQ(target.levelInfo->zipAddress, "z");

  // Copying a LevelProgress gives the target another plans array in place of the one it shared
  // with source, so source keeps its plans. The index list inside the plan is still the legacy
  // record's own object.
  LevelProgress legacy;
  legacy.plans = std::make_shared<std::vector<std::shared_ptr<LevelProgress::PlanInfo>>>();
  legacy.plans->push_back(std::make_shared<LevelProgress::PlanInfo>(
      LevelProgress::PlanInfo{1, "#000000", std::make_shared<std::vector<int32_t>>(std::vector{7})}));
  legacy.percentage = 50;
  target.CopyFrom(legacy, false);
  ASSERT_EQ(target.plans->size(), 1u);
  EXPECT_NE(target.plans, source->plans);
  EXPECT_EQ((*target.plans)[0]->indices, (*legacy.plans)[0]->indices);
  // The legacy record was given no areas, and the target loses those it had: a missing array
  // clears the old one and is not skipped.
  EXPECT_FALSE(target.areas);
  EXPECT_EQ(target.percentage, 50);
  EXPECT_TRUE(target.favourite);  // the legacy record has no favourite mark

  EXPECT_EQ(target.resultAddress("/c"), "/c/t_result.png");
  // The address is built from the id at the time of the call, so changing the id is enough to make
  // the next call throw. No path is returned for an id that breaks the rule.
  target.id = "registry";
  EXPECT_THROW(target.thumbnailAddress("/c"), UnsafePictureIdException);
}

TEST(PictureRecords, IdRule) {
  // The length limit is 64, so 65 letters fail. The id with a NUL inside is built with an explicit
  // length, as the plain constructor would stop at the NUL and test "a" instead. Reserved names
  // such as "registry" would collide with the store's own files, for example registry.data, and
  // they match by exact case, so "Registry" passes.
  const std::pair<std::string, bool> cases[] = {
      {"6d848512-8671-3f12-9e8a-fabc015aea3d", true}, {"tempLevel_", true}, {std::string(64, 'a'), true},
      {"", false}, {std::string(65, 'a'), false}, {"../x", false}, {"a/b", false}, {"a.b", false},
      {std::string("a\0b", 3), false}, {"registry", false}, {"images", false}, {"galleryFavourite", false},
      {"gallery_id_list", false}, {"galleryLevelListCompleted", false}, {"galleryLevelListInProgress", false},
      {"Registry", true}, {"id with space", false},
  };
  for (const auto& [id, safe] : cases) EXPECT_EQ(IsSafePictureId(id), safe) << id;
}

// tag and test are set here but are not among the packed fields, so they come back absent. Code
// that needs them after a round trip has to get them elsewhere.
TEST(PictureRecords, PacksCarryTheTenFields) {
  auto a = std::make_shared<LevelInfoExtendable>("a");
  a->superscriptType = LevelInfoSuperscriptTypeEnum::Harlowen;
  // Enums travel as plain integers: Harlowen is packed as 7, and this 4 comes back as 4.
  a->unlockType = static_cast<LevelInfoUnlockEnum>(4);
  a->sizeType = "wallpaper";
  a->thumbnailClipPos = 0.09174312f;
  a->categories = "Characters,For You";
  a->tag = "t";
  a->test = "1";
  a->onlineDate = engine::DateTime{42, engine::DateTimeKind::Utc};
  auto b = std::make_shared<LevelInfoExtendable>("b");

  auto packs = LevelInfoExtendablePack::ToLevelInfoExtendablePackList({a, b});
  ASSERT_EQ(packs.size(), 2u);
  EXPECT_EQ(packs[0]->superscriptType, 7);
  EXPECT_EQ(packs[0]->unlockType, 4);
  EXPECT_EQ(packs[1]->id, "b");

  auto back = LevelInfoExtendablePack::ToLevelInfoExtendableList(packs);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0]->id, "a");
  EXPECT_EQ(back[0]->superscriptType, LevelInfoSuperscriptTypeEnum::Harlowen);
  EXPECT_EQ(static_cast<int32_t>(back[0]->unlockType), 4);
  EXPECT_EQ(back[0]->sizeType, "wallpaper");
  EXPECT_EQ(back[0]->thumbnailClipPos, 0.09174312f);
  EXPECT_EQ(back[0]->categories, "Characters,For You");
  EXPECT_EQ(back[0]->onlineDate.ticks, 42);
  EXPECT_FALSE(back[0]->tag);
  EXPECT_FALSE(back[0]->test);
  // No clip position was ever set on b, so the 0.5 below is the value a new LevelInfoExtendable
  // starts with, carried through the pack.
  EXPECT_EQ(back[1]->id, "b");
  EXPECT_EQ(back[1]->thumbnailClipPos, 0.5f);  // what the pack held

  // A new pack has every field zero or absent; a record made from it too.
  LevelInfoExtendable fromEmpty("x");
  // Unlike CopyFrom, CopyTo also writes the id, so "x" becomes empty. The clip position turns from
  // 0.5 to 0, as a zero in the pack is copied like any other value.
  LevelInfoExtendablePack{}.CopyTo(fromEmpty);
  EXPECT_EQ(fromEmpty.thumbnailClipPos, 0);
  EXPECT_EQ(fromEmpty.id, "");
}

TEST(ValueChange, ListenersAddRemoveAndSnapshots) {
  AchievementRecord record;
  int calls = 0;
  int late = 0;
  int lateId = 0;
  const int id = record.AddValueChangedListener([&](INotifyValueChange& changed) {
    EXPECT_EQ(&changed, &record);
    ++calls;
    // The lateId check adds the second listener just once; without it a further one would join on
    // the next change and late would count too high.
    if (!lateId) lateId = record.AddValueChangedListener([&](INotifyValueChange&) { ++late; });
  });
  record.currentProgress(0);  // an unchanged value still notifies
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(late, 0);  // added during the round: first called at the next change
  record.claimed(true);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(late, 1);
  record.RemoveValueChangedListener(id);
  // Removing an id that was never handed out does nothing. The next notification still reaches the
  // late listener, which brings late to 2, while calls stays at 2.
  record.RemoveValueChangedListener(12345);
  record.NotifyValueChange();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(late, 2);
  EXPECT_TRUE(record.claimed());
  EXPECT_EQ(record.currentTask, 1);
  EXPECT_EQ(record.rewardTask, 1);
}

// 8 threads add 200 listeners each and remove those with an odd index, which leaves 8 * 100 = 800.
TEST(ValueChange, ListenersFromManyThreadsAreAllKept) {
  LevelInfoExtendable level("a");
  std::vector<std::thread> threads;
  std::atomic<int> calls{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        // Ids must be unique across threads: if two threads got the same one, a removal could take
        // the other thread's listener and the final count would be off.
        const int id = level.AddValueChangedListener([&](INotifyValueChange&) { ++calls; });
        if (i % 2) level.RemoveValueChangedListener(id);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(level.ValueChangedListenerCount(), 800u);
  level.NotifyValueChange();
  EXPECT_EQ(calls.load(), 800);
}

}  // namespace
}  // namespace data

#include "data/records/PlanArea.h"

namespace data {
namespace {

TEST(RuntimeRecords, PlansAndAreasAnnounceOnlyRealChanges) {
  auto area = std::make_shared<AreaInfo>(AreaInfo{300, 36, 1, 2});
  Area runtimeArea(area);
  // The number 300 is split into bytes, 300 = 1 * 256 + 44, with the high byte in green and the
  // low byte in blue.
  EXPECT_EQ(engine::Color32(runtimeArea.stencilColor), engine::Color32(0, 1, 44, 255));
  int areaCalls = 0;
  runtimeArea.AddValueChangedListener([&](INotifyValueChange&) { ++areaCalls; });
  // A new area is already unfilled, so this call is silent, unlike the setter of
  // AchievementRecord, which notifies on an unchanged value. Of the three calls, just the step
  // from false to true counts.
  runtimeArea.filled(false);
  runtimeArea.filled(true);
  runtimeArea.filled(true);
  EXPECT_EQ(areaCalls, 1);

  // The colour is read from the hex pairs e5, 39 and 35 with full alpha. A plan without an index
  // list can still be built.
  Plan plan(std::make_shared<PlanInfo>(PlanInfo{1, "#e53935", nullptr}));
  EXPECT_EQ(engine::Color32(plan.fillColor), engine::Color32(0xe5, 0x39, 0x35, 255));
  int planCalls = 0;
  plan.AddValueChangedListener([&](INotifyValueChange&) { ++planCalls; });
  plan.fillCount(0);
  plan.fillCount(2);
  EXPECT_EQ(planCalls, 1);
  EXPECT_EQ(plan.fillCount(), 2);
}

}  // namespace
}  // namespace data
