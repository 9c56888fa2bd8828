// The counters and the rating-prompt trigger that Booter keeps in the
// preferences, across days with an injected clock.

#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/Booter.h"
#include "core/BusService.h"
#include "core/GlobalConfig.h"
#include "core/Messages.h"
#include "platform/engine/Prefs.h"

namespace {

// A Booter without a start-up: the counters and rules only.
class Counters : public core::Booter {
 protected:
  void Awake() override {}
};

// The fixture itself is the bus listener: a rating prompt reaches it as a PushNotification
// message, which it counts in prompts.
class CountersTest : public coretest::CoreTest, public core::IMessageListener {
 protected:
  void SetUp() override {
    coretest::CoreTest::SetUp();
    // The flag is static and outlives any one GlobalConfig, so an earlier test's value would
    // otherwise carry over into this one.
    core::GlobalConfig::NewbieProtected::launchRecorded = false;
    core::Framework::SetServiceProvider(std::make_unique<core::ServiceProvider>());
    core::Framework::SetGlobalConfig(std::make_unique<core::GlobalConfig>());
    auto bus = std::make_unique<core::BusService>();
    bus->AddListener(*this);
    core::Framework::serviceProvider()->RegisterService(std::move(bus));
    booter = &player->scene().Create("Booter").AddComponent<Counters>();
  }
  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override {
    return {{core::BusMessageTypes::PushNotification, [this](core::BusMessage&) { ++prompts; }}};
  }
  // One finished picture, as the game reports it.
  void Finish() {
    // The sum goes up first, so the trigger already counts the picture just finished: the fifth
    // call sees 5, not 4.
    ++booter->user_PaintSum_Count;
    booter->SavePaintCountData();
    booter->TryShowScoreGuide("finish");
  }

  Counters* booter = nullptr;
  int prompts = 0;
};

}  // namespace

TEST_F(CountersTest, TodaysCountRollsOverAtTheNextDay) {
  booter->LoadPaintCountInDayData();
  EXPECT_EQ(booter->user_LastPlayDate, "2024:03:10");
  booter->user_PaintToday_Count = 3;
  booter->SavePaintCountInDayData();
  booter->LoadPaintCountInDayData();
  EXPECT_EQ(booter->user_PaintToday_Count, 3) << "same day: kept";

  AdvanceDays(1);
  // The clock has moved on but user_LastPlayDate still says March 10, so the 3 belongs to
  // yesterday and 0 is stored.
  booter->SavePaintCountInDayData();
  EXPECT_EQ(engine::Prefs::Get().GetInt("user_PaintToday_Count"), 0) << "yesterday's count is not stored as today's";
  booter->RollOverPaintCountInDay();
  EXPECT_EQ(booter->user_PaintToday_Count, 0);
  EXPECT_EQ(booter->user_LastPlayDate, "2024:03:11");
  ++booter->user_PaintToday_Count;
  booter->SavePaintCountInDayData();
  EXPECT_EQ(engine::Prefs::Get().GetInt("user_PaintToday_Count"), 1) << "a run past midnight keeps counting";

  booter->user_EnterSum_Count = 7;
  booter->SavePaintCountData();
  // A second component starts with its own fields, so the 7 can only come from the preferences.
  Counters& fresh = player->scene().Create("Again").AddComponent<Counters>();
  fresh.LoadPaintCountData();
  EXPECT_EQ(fresh.user_EnterSum_Count, 7);
}

TEST_F(CountersTest, RatingPromptAfterTheFifthFinishThenEveryTwoDays) {
  booter->LoadPaintCountData();
  booter->LoadScoreGuideData();
  for (int i = 0; i < 4; ++i) Finish();
  EXPECT_EQ(prompts, 0);
  Finish();
  EXPECT_EQ(prompts, 1) << "the fifth finished picture";
  EXPECT_FALSE(booter->scoreguide_first);
  EXPECT_EQ(engine::Prefs::Get().GetInt("scoreguide_first"), 0);

  // The save keeps the day only: the wait counts from that day's midnight.
  AdvanceDays(1.4);
  Finish();
  booter->TryShowScoreGuide("enter");
  EXPECT_EQ(prompts, 1) << "less than two days since the last save";
  // Noon on March 10 plus 1.4 and 0.1 days is exactly midnight on March 12, two calendar days
  // after March 10 began, although only 36 hours have passed.
  AdvanceDays(0.1);
  Finish();
  EXPECT_EQ(prompts, 2);
  Finish();
  EXPECT_EQ(prompts, 2) << "the save reset the day count";

  // Five days is well past the two-day wait, so it is this flag that holds the prompt back.
  booter->scoreguide_five = true;
  AdvanceDays(5);
  Finish();
  booter->TryShowScoreGuide("later");
  EXPECT_EQ(prompts, 2) << "never again after the top rating";
}

TEST_F(CountersTest, RatingRulesByEnterCountAndSwitchedOff) {
  // A reference into the shared config, so switching open off further down reaches the booter
  // without another load.
  auto& rule = core::Framework::globalConfig()->scoringGuide;
  rule.first_way = "enter";
  rule.first_time = 2;
  rule.next_way = "enter";
  rule.next_time = 3;
  booter->LoadScoreGuideData();
  auto enter = [&] {
    ++booter->user_EnterSum_Count;
    booter->TryShowScoreGuide("enter");
  };
  enter();
  Finish();
  EXPECT_EQ(prompts, 0);
  enter();
  EXPECT_EQ(prompts, 1);
  // The next prompt is due three enters after the one at 2: enters 3 and 4 stay silent, enter 5
  // prompts.
  enter();
  enter();
  EXPECT_EQ(prompts, 1);
  enter();
  EXPECT_EQ(prompts, 2);
  // Five more enters bring the sum to 10, past the 8 at which an open rule would have prompted
  // again.
  rule.open = 0;
  for (int i = 0; i < 5; ++i) enter();
  EXPECT_EQ(prompts, 2);
}
