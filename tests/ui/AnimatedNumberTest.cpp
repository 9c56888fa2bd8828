// The odometer count: steps, the shown values, the end value for a zero
// duration, digits that do not roll, and a count carried on upward.

#include <gtest/gtest.h>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Scene.h"
#include "ui/AnimatedNumber.h"

namespace {

// Each of the four slots holds two Text children. `_numbers` has the one that shows and
// `_unactiveNumbers` the spare. The fields are filled by hand before the object joins the scene,
// and `number` points into an object the scene then owns.
class AnimatedNumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto o = std::make_unique<engine::SceneObject>("number");
    auto& n = o->AddComponent<ui::AnimatedNumber>();
    for (int i = 0; i < 4; ++i) {
      auto& c = o->CreateChild("slot" + std::to_string(i));
      n._containers.push_back(&c);
      n._numbers.push_back(&c.CreateChild("a").AddComponent<engine::Text>());
      n._unactiveNumbers.push_back(&c.CreateChild("b").AddComponent<engine::Text>());
    }
    n.OnComplete = [this] { ++completions; };
    number = &n;
    player.scene().Add(std::move(o));
  }
  // The number the slots show, units first.
  std::string Shown() const {
    // Each text goes in front of the string, as slot 0 holds the units: "4", "3", "2", "1" read as
    // "1234". Inactive slots are left out, so a stale digit in an active slot would show up here.
    std::string s;
    for (size_t i = 0; i < number->_containers.size(); ++i)
      if (number->_containers[i]->activeSelf()) s = number->_numbers[i]->text() + s;
    return s;
  }
  // Returns the distinct values in order, beginning with the one shown before the first step. The
  // 400 frames of 0.05 s cap a count that never ends at 20 s.
  std::vector<std::string> Run(int maxFrames = 400) {
    std::vector<std::string> seen{Shown()};
    for (int f = 0; f < maxFrames && number->running(); ++f) {
      player.Step(0.05);
      if (Shown() != seen.back()) seen.push_back(Shown());
    }
    return seen;
  }
  engine::HeadlessPlayer player;
  ui::AnimatedNumber* number = nullptr;
  int completions = 0;
};

TEST_F(AnimatedNumberTest, CountsUpInStepsOfTheCeilingAndCompletesOnce) {
  number->Reset();
  number->Change(0, 100, 1.5f);
  EXPECT_EQ(number->step(), 4);
  number->StartAnimation();
  auto seen = Run();
  // The start shows 0 and ticks at once, so 4 is what remains after it.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], "4");
  EXPECT_EQ(seen[1], "8");
  // 4, 8, ... 100 makes 25 values, as the 0 is gone before Run takes its first reading.
  EXPECT_EQ(seen.size(), 25u);
  EXPECT_EQ(seen[seen.size() - 2], "96");
  EXPECT_EQ(seen.back(), "100");
  EXPECT_EQ(completions, 1);
}

TEST_F(AnimatedNumberTest, CountsDownAndDropsEmptySlots) {
  number->Reset();
  number->Change(100, 0, 1.5f);
  // 100 over the thirty 0.05 s ticks in 1.5 s is 3.33 a tick. The ceiling makes that 4 upward but
  // -3 downward, so the way down takes more ticks.
  EXPECT_EQ(number->step(), -3);
  number->StartAnimation();
  auto seen = Run();
  EXPECT_EQ(seen.size(), 34u);  // 97, ... 4, 1, 0: 34 ticks
  EXPECT_EQ(seen[0], "97");
  EXPECT_EQ(seen[seen.size() - 2], "1");
  // A full step from 1 would give -2; the count must land on the target instead.
  EXPECT_EQ(seen.back(), "0");
  EXPECT_FALSE(number->_containers[1]->activeSelf());
  EXPECT_FALSE(number->_containers[2]->activeSelf());
}

TEST_F(AnimatedNumberTest, AZeroOrNegativeDurationEndsAtTheTargetInOneTick) {
  for (float d : {0.0f, -1.0f}) {
    number->Reset();
    completions = 0;
    number->Change(0, 1234, d);
    number->StartAnimation();
    EXPECT_EQ(Shown(), "1234");
    EXPECT_EQ(number->current(), 1234);
    EXPECT_FALSE(number->running());
    EXPECT_EQ(completions, 1);
  }
  // Down to fewer digits at once: no stale digits stay.
  number->Change(1234, 5, 0);
  // No Reset here, so the three upper slots are still on from 1234. Left on, they would make this
  // read "1235".
  number->StartAnimation();
  EXPECT_EQ(Shown(), "5");
}

TEST_F(AnimatedNumberTest, NoChangeStillCompletesAndUnchangedDigitsDoNotRoll) {
  number->Reset();
  number->Change(5, 5, 1.5f);
  // Equal ends give -1 and not 0, and the count must still finish on 5 rather than run past it.
  EXPECT_EQ(number->step(), -1);
  number->StartAnimation();
  EXPECT_EQ(Shown(), "5");
  EXPECT_EQ(completions, 1);

  number->SetNumber(15);
  // A roll puts the other Text of the slot into `_numbers`, so comparing pointers tells a rolled
  // digit from one that stayed.
  auto* tens = number->_numbers[1];
  auto* units = number->_numbers[0];
  number->SetNumber(25);
  EXPECT_EQ(number->_numbers[0], units);  // the 5 stayed
  EXPECT_NE(number->_numbers[1], tens);   // the tens rolled
}

TEST_F(AnimatedNumberTest, AHigherTargetWhileCountingUpCarriesOn) {
  number->Reset();
  number->Change(0, 100, 1.5f);
  number->StartAnimation();
  for (int i = 0; i < 5; ++i) player.Step(0.05);
  int reached = number->current();
  ASSERT_GT(reached, 0);
  // The count has not got to 100 yet. The new start value must be ignored, or the display would
  // jump ahead.
  number->Change(100, 200, 1.5f);
  EXPECT_EQ(number->current(), reached);
  number->StartAnimation();
  EXPECT_GE(number->current(), reached);
  auto seen = Run();
  EXPECT_EQ(seen.back(), "200");
}

}  // namespace
