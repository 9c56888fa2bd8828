// The inventory's counts, its bus messages and what it stores.

#include <gtest/gtest.h>

#include "core/Messages.h"
#include "data/records/InventoryModel.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Prefs.h"

namespace data {
namespace {

// Drives the inventory through direct calls and bus messages while a recording listener notes what
// it announces. Each change is checked in up to three places: the item's count, the stored
// preference and the recorded messages. The preferences are wiped before each test, so counts
// start from the defaults.
class Recorder : public core::IMessageListener {
 public:
  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override {
    return {core::Handle<core::ItemChanged>(core::BusMessageTypes::ItemChanged,
                                            [this](core::ItemChanged& m) {
                                              // The count is copied at the moment of the message,
                                              // because the item itself goes on changing.
                                              changed.push_back({m.item->type(), m.item->count()});
                                            }),
            core::HandlerTuple{core::BusMessageTypes::SaveUserData, [this](core::BusMessage&) { ++saves; }}};
  }
  std::vector<std::pair<ItemType, int>> changed;
  int saves = 0;
};

class InventoryModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bus.AddListener(recorder);
    engine::Prefs::Get().DeleteAll();
  }
  // Lets the save jobs' frame waits finish.
  void TearDown() override { player.StepFrames(2); }
  // The load finishes without a frame step. Its own announcements are dropped, so a test sees just
  // the messages it causes.
  void Load() {
    auto task = model.CreateLoadJob()();
    ASSERT_TRUE(task.IsDone());
    recorder.changed.clear();
  }

  engine::HeadlessPlayer player;
  // The model is constructed from the bus, so the bus must stay declared above it.
  core::BusService bus;
  Recorder recorder;
  // Without a configuration the counts of a fresh install are the defaults, 2 and 2.
  InventoryModel model{bus, nullptr};
};

TEST_F(InventoryModelTest, AFreshInstallStartsWithTwoOfEach) {
  EXPECT_EQ(model.items.size(), 2u);
  // Levels is a valid item type that the inventory does not hold, and asking for it throws.
  EXPECT_THROW(model.GetItem(ItemType::Levels), std::out_of_range);
  int notified = 0;
  model.GetItem(ItemType::Hints).AddValueChangedListener([&](INotifyValueChange&) { ++notified; });
  model.CreateLoadJob()();
  EXPECT_EQ(model.GetItem(ItemType::Hints).count(), 2);
  EXPECT_EQ(model.GetItem(ItemType::Buckets).count(), 2);
  EXPECT_EQ(recorder.changed, (std::vector<std::pair<ItemType, int>>{{ItemType::Hints, 2}, {ItemType::Buckets, 2}}));
  EXPECT_EQ(notified, 0);  // loading announces on the bus only

  // A stored value wins over the default when the model loads again.
  engine::Prefs::Get().SetInt("HINTS", 9);
  model.CreateLoadJob()();
  EXPECT_EQ(model.GetItem(ItemType::Hints).count(), 9);
}

TEST_F(InventoryModelTest, UsingSpendsOnlyWhatIsThere) {
  Load();
  // Asking for 3 of 2 is refused as a whole: no partial spending, no message and no save request.
  EXPECT_FALSE(model.GetItem(ItemType::Hints).Use(3));
  EXPECT_TRUE(recorder.changed.empty());
  EXPECT_EQ(recorder.saves, 0);
  EXPECT_TRUE(model.GetItem(ItemType::Hints).Use(2));
  EXPECT_EQ(model.GetItem(ItemType::Hints).count(), 0);
  // The fallback of -1 tells a stored 0 from a key that was not written.
  EXPECT_EQ(engine::Prefs::Get().GetInt("HINTS", -1), 0);
  EXPECT_EQ(recorder.changed, (std::vector<std::pair<ItemType, int>>{{ItemType::Hints, 0}}));
  EXPECT_EQ(recorder.saves, 1);
}

TEST_F(InventoryModelTest, RewardsAndClearingGoThroughTheBus) {
  Load();
  engine::LogCapture log;
  core::AddItem add;
  add.itemType = ItemType::Buckets;
  add.count = 3;
  bus.SendMessage(add);
  EXPECT_EQ(model.GetItem(ItemType::Buckets).count(), 5);
  // The log gives the resulting count, 2 + 3 = 5, not the amount added.
  EXPECT_TRUE(log.Contains("Item ADD: Buckets : 5"));
  EXPECT_EQ(engine::Prefs::Get().GetInt("BUCKETS", -1), 5);

  add.count = -7;  // counts are not bounded
  bus.SendMessage(add);
  // 5 - 7 = -2: a negative amount is taken as it is, so the count can fall below zero.
  EXPECT_EQ(model.GetItem(ItemType::Buckets).count(), -2);

  recorder.changed.clear();
  bus.SendMessage(core::BusMessage(core::BusMessageTypes::ClearData));
  // Clearing sets the counts to 0 and stores that, so it does not bring back the 2 of a fresh
  // install.
  EXPECT_EQ(model.GetItem(ItemType::Hints).count(), 0);
  EXPECT_EQ(model.GetItem(ItemType::Buckets).count(), 0);
  EXPECT_EQ(engine::Prefs::Get().GetInt("HINTS", -1), 0);
  EXPECT_EQ(engine::Prefs::Get().GetInt("BUCKETS", -1), 0);
  EXPECT_EQ(recorder.changed, (std::vector<std::pair<ItemType, int>>{{ItemType::Hints, 0}, {ItemType::Buckets, 0}}));
}

}  // namespace
}  // namespace data
