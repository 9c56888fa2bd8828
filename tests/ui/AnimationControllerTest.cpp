// The item animations of the colouring screen: the flip-book's start part,
// its loop and its stop, played on frame time; the reward icons' flight; the
// fades of the flip-book's image.

#include <gtest/gtest.h>

#include <map>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SpriteAtlas.h"
#include "platform/engine/ui/Text.h"
#include "ui/AnimationController.h"

namespace {

// Well below the 0.033 s a flip-book frame lasts, so looking once per step sees every frame shown.
constexpr double kDt = 0.005;

// An atlas of `count` one-pixel frames named as the flip-book looks them up.
std::shared_ptr<engine::SpriteAtlas> FrameAtlas(const std::string& prefix, int count, int skip = -1) {
  // The names come from the same FrameName the lookup uses, so atlas and flip-book can't drift
  // apart.
  ui::UIFrameAnimation naming;
  naming.fileName = prefix;
  std::string index = R"({"texture": "frames.png", "sprites": [)";
  bool first = true;
  for (int i = 0; i < count; ++i) {
    // A skipped frame keeps the count but under a name of its own.
    std::string name = i == skip ? "stray" : naming.FrameName(i);
    // Frame i is the pixel at x = i of a texture `count` wide and 1 high, so frame 3 gets the rect
    // [3, 0, 1, 1].
    index += std::string(first ? "" : ",") + R"({"name": ")" + name + R"(", "rect": [)" + std::to_string(i) +
             ", 0, 1, 1]}";
    first = false;
  }
  index += "]}";
  std::string error;
  auto atlas = engine::SpriteAtlas::FromIndex(index, engine::Texture2D::Create(count, 1), error);
  EXPECT_TRUE(atlas) << error;
  return atlas;
}

// A reward icon template: the copy, its flying icon and the badge text.
std::unique_ptr<engine::SceneObject> RewardIcon() {
  // Every call builds a new tree, which lets the function serve as the prefab factory for both
  // rewards. The child names matter: the tests find the icon and its text by the path "Prop
  // icon_Ani/num_bg/Text".
  auto root = std::make_unique<engine::SceneObject>("GotReward");
  root->AddComponent<engine::RectTransform>();
  auto& icon = root->CreateChild("Prop icon_Ani");
  icon.AddComponent<engine::RectTransform>();
  icon.AddComponent<engine::CanvasGroup>();
  auto& badge = icon.CreateChild("num_bg");
  badge.AddComponent<engine::RectTransform>();
  badge.CreateChild("Text").AddComponent<engine::Text>();
  return root;
}

// Build makes a controller with one flip-book and two reward targets. Shown turns the image's
// current sprite back into a frame number, and Run collects those numbers over time, so the tests
// can compare whole sequences.
class AnimationControllerTest : public ::testing::Test {
 protected:
  void Build(int frames, bool loop, int loopStart, int loopEnd) {
    auto root = std::make_unique<engine::SceneObject>("ItemAnimations");
    root->AddComponent<engine::RectTransform>();
    auto& c = root->AddComponent<ui::AnimationController>();
    ui::UIFrameAnimation fill;
    fill.fileName = "bucket";
    fill.spriteAtlas = FrameAtlas("bucket", frames);
    fill.image = &root->CreateChild("fill").AddComponent<engine::Image>();
    fill.Loop = loop;
    fill.LoopPointStart = loopStart;
    fill.LoopPointEnd = loopEnd;
    // This stores a copy, so from here on the state is in `animationDatas[0]` and no longer in
    // `fill`.
    c.animationDatas.push_back(fill);
    auto& hint = root->CreateChild("hintButton").AddComponent<engine::RectTransform>();
    hint.SetAnchoredPosition({300, -500});
    auto& bucket = root->CreateChild("bucketButton").AddComponent<engine::RectTransform>();
    bucket.SetAnchoredPosition({-200, -500});
    c.hintTarget = &hint.sceneObject();
    c.bucketTarget = &bucket.sceneObject();
    c.gotHintPrefab = RewardIcon;
    c.gotBucketPrefab = RewardIcon;
    controller = &c;
    player.scene().Add(std::move(root));
    player.Step(kDt);  // the first frame sets the frames up
    // The map is keyed by sprite pointer and can only be filled after the step above, when
    // `spriteFrames` exists.
    for (int i = 0; i < frames; ++i) indexOf[c.animationDatas[0].spriteFrames[i].get()] = i;
  }
  engine::Image& image() { return *controller->animationDatas[0].image; }
  int Shown() {
    auto it = indexOf.find(image().sprite().get());
    // -1 stands for a sprite that is none of the frames, or for no sprite.
    return it == indexOf.end() ? -1 : it->second;
  }
  // Steps for `seconds`, recording each change of the shown frame.
  void Run(double seconds, std::vector<int>& seen) {
    // `seen` is carried from call to call, so a frame that stays up across two calls is still
    // recorded once.
    for (double t = 0; t < seconds; t += kDt) {
      player.Step(kDt);
      if (seen.empty() || seen.back() != Shown()) seen.push_back(Shown());
    }
  }
  // Both ends are included: Range(0, 4) has five entries.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> r;
    for (int i = from; i <= to; ++i) r.push_back(i);
    return r;
  }

  engine::HeadlessPlayer player{engine::PlayerOptions{.frameDelta = kDt}};
  ui::AnimationController* controller = nullptr;
  std::map<const engine::Sprite*, int> indexOf;
};

TEST(UIFrameAnimationTest, FramesAreFoundByPrefixTenAndTwoDigitNumbers) {
  ui::UIFrameAnimation a;
  a.fileName = "fill";
  // The number counts from one and is padded to two digits after the "10": index 0 gives 01, index
  // 98 gives 99, and index 99 simply grows to 100.
  EXPECT_EQ(a.FrameName(0), "fill1001");
  EXPECT_EQ(a.FrameName(98), "fill1099");
  EXPECT_EQ(a.FrameName(99), "fill10100");
  a.spriteAtlas = FrameAtlas("fill", 101, /*skip=*/3);
  a.Init();
  ASSERT_EQ(a.spriteFrames.size(), 101u);
  EXPECT_EQ(a.spriteFrames[99], a.spriteAtlas->GetSprite("fill10100"));
  EXPECT_EQ(a.spriteFrames[100], a.spriteAtlas->GetSprite("fill10101"));
  EXPECT_EQ(a.spriteFrames[3], nullptr);  // missing name: an empty frame
  // The gap stays at its own index; the frames after it must not move down by one.
  EXPECT_NE(a.spriteFrames[4], nullptr);
}

TEST_F(AnimationControllerTest, WithoutLoopTheStartPartEndsAfterItsFramesAndNothingMoreShows) {
  Build(40, /*loop=*/false, 5, 19);
  EXPECT_EQ(image().color.a, 0);  // transparent until shown
  double started = player.loop().time().time;
  auto task = controller->PlayUIAnimation(ui::AnimationType::BucketFill, 1);
  // The first frame is up as soon as the call returns, before any step.
  std::vector<int> seen{Shown()};
  while (!task.IsDone() && player.loop().time().time - started < 1) Run(kDt, seen);
  ASSERT_TRUE(task.IsDone());
  EXPECT_TRUE(task.Result());
  double took = player.loop().time().time - started;
  EXPECT_GE(took, 5 * ui::AnimationController::kFrameSeconds - 1e-9);
  // Time moves in whole steps, so each of the five frames may overrun by one. That allows 0.165 to
  // 0.195 s.
  EXPECT_LE(took, 5 * (ui::AnimationController::kFrameSeconds + kDt) + kDt);
  // Runs on well past the end to show that frames 5 to 39 never appear when there is no loop.
  Run(0.5, seen);
  EXPECT_EQ(seen, Range(0, 4));
  EXPECT_FALSE(controller->animationDatas[0].LoopFlag);
}

TEST_F(AnimationControllerTest, TheLoopRepeatsItsRangeUntilStoppedAndTheStopAnswersLater) {
  Build(40, /*loop=*/true, 10, 19);
  auto task = controller->PlayUIAnimation(ui::AnimationType::BucketFill, 1);
  std::vector<int> seen{Shown()};
  while (!task.IsDone()) Run(kDt, seen);
  EXPECT_TRUE(task.Result());
  // The task answers when the start part is over, while the loop goes on behind it.
  EXPECT_TRUE(controller->animationDatas[0].LoopFlag);
  // Two and a half turns of the loop, 10 frames of 0.033 s each.
  Run(25 * ui::AnimationController::kFrameSeconds, seen);
  auto expected = Range(0, 9);
  for (int turn = 0; turn < 2; ++turn)
    for (int i : Range(10, 19)) expected.push_back(i);
  // Rounded up to whole steps, a frame takes 0.035 s and not 0.033, so the 0.825 s run holds about
  // 23 loop frames. That is two turns and three frames, not the full half turn.
  ASSERT_GE(seen.size(), expected.size() + 3);
  // Only the first 30 entries are compared, because how far the third turn gets depends on that
  // rounding.
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + static_cast<long>(expected.size())), expected);
  for (int i : seen) EXPECT_LE(i, 19);

  double stopped = player.loop().time().time;
  auto stop = controller->StopUIAnimation(ui::AnimationType::BucketFill);
  // The flag falls within the call itself, while the stop's own task answers about 1.2 s later.
  EXPECT_FALSE(controller->animationDatas[0].LoopFlag);
  std::vector<int> after{Shown()};
  while (!stop.IsDone()) Run(kDt, after);
  double took = player.loop().time().time - stopped;
  EXPECT_NEAR(took, 1.2, 2 * kDt);
  // At most the frame that was up finishes; then the loop is over.
  EXPECT_LE(after.size(), 2u);
}

TEST_F(AnimationControllerTest, ALoopStartPastTheFramesPlaysThemAllOnceAndEndsTheLoopAtOnce) {
  // The loop would start at 50 but there are 12 frames, so the start part has to end at the last
  // frame, 11, instead of reading past the list.
  Build(12, /*loop=*/true, 50, 60);
  auto task = controller->PlayUIAnimation(ui::AnimationType::BucketFill, 1);
  std::vector<int> seen{Shown()};
  while (!task.IsDone()) Run(kDt, seen);
  EXPECT_TRUE(task.Result());
  Run(0.5, seen);
  EXPECT_EQ(seen, Range(0, 11));
}

TEST_F(AnimationControllerTest, AnUnknownKindAnswersFalseAtOnce) {
  Build(4, false, 2, 3);
  auto task = controller->PlayUIAnimation(static_cast<ui::AnimationType>(7), 1);
  // No step has run since the call, so the answer can't have waited for a frame.
  ASSERT_TRUE(task.IsDone());
  EXPECT_FALSE(task.Result());
}

TEST_F(AnimationControllerTest, ShowAndHideFadeTheImageAndHideGoesBackToTheFirstFrame) {
  Build(8, false, 6, 7);
  controller->showAnimation();
  EXPECT_EQ(Shown(), 0);
  // The division may come out just under 62 and be cut to 61, which is still 0.305 s. The fade has
  // to be complete by then.
  player.StepFrames(static_cast<int>(0.31 / kDt));
  EXPECT_FLOAT_EQ(image().color.a, 1);
  auto task = controller->PlayUIAnimation(ui::AnimationType::BucketFill, 1);
  while (!task.IsDone()) player.Step(kDt);
  // With the loop start at 6, the start part shows 0 to 5 and leaves the last one up.
  EXPECT_EQ(Shown(), 5);
  controller->hideAnimation();
  player.StepFrames(static_cast<int>(0.31 / kDt));
  EXPECT_FLOAT_EQ(image().color.a, 0);
  EXPECT_EQ(Shown(), 0);
  // Hiding works through alpha alone; the object stays active.
  EXPECT_TRUE(image().sceneObject().activeSelf());
}

TEST_F(AnimationControllerTest, TwoRewardsAtOnceEachFlyTheirOwnCopyToTheirButton) {
  Build(4, false, 2, 3);
  auto& root = controller->sceneObject();
  std::size_t before = root.childCount();
  double started = player.loop().time().time;
  auto hint = controller->PlayUIAnimation(ui::AnimationType::GotHint, 3);
  auto bucket = controller->PlayUIAnimation(ui::AnimationType::GotBucket, 2);
  // An ASSERT, because the two child lookups below rely on both copies being there. They are
  // appended in call order, hint first.
  ASSERT_EQ(root.childCount(), before + 2);
  engine::SceneObject& hintCopy = root.child(before);
  engine::SceneObject& bucketCopy = root.child(before + 1);
  EXPECT_EQ(hintCopy.Find("Prop icon_Ani/num_bg/Text")->GetComponent<engine::Text>()->text(), "+3");
  EXPECT_EQ(bucketCopy.Find("Prop icon_Ani/num_bg/Text")->GetComponent<engine::Text>()->text(), "+2");
  // These references point into the copies, so they must not be used after the last step, when the
  // copies are gone.
  auto& hintIcon = *hintCopy.Find("Prop icon_Ani")->GetComponent<engine::RectTransform>();
  auto& bucketIcon = *bucketCopy.Find("Prop icon_Ani")->GetComponent<engine::RectTransform>();

  // `t` counts from `started`, not from the previous call, so the times passed have to rise.
  auto runUntil = [&](double t) {
    while (player.loop().time().time - started < t) player.Step(kDt);
  };
  runUntil(0.95);  // the delay: nothing moved yet
  EXPECT_NEAR(hintIcon.position().x, 0, 1e-3);
  runUntil(1.65);  // the flight is over, the shrink under way
  // Each icon ends at the anchored position Build gave its button: (300, -500) for the hint, x =
  // -200 for the bucket.
  EXPECT_NEAR(hintIcon.position().x, 300, 1e-2);
  EXPECT_NEAR(hintIcon.position().y, -500, 1e-2);
  EXPECT_NEAR(bucketIcon.position().x, -200, 1e-2);
  auto& hintGroup = *hintCopy.Find("Prop icon_Ani")->GetComponent<engine::CanvasGroup>();
  EXPECT_FLOAT_EQ(hintGroup.alpha, 1);  // the fade starts at 2.3 s
  runUntil(2.75);
  EXPECT_FALSE(hint.IsDone());
  EXPECT_FALSE(bucket.IsDone());
  // The two extra steps leave room for waits that end on a frame boundary just after 2.8 s.
  runUntil(2.8 + 2 * kDt);
  ASSERT_TRUE(hint.IsDone());
  ASSERT_TRUE(bucket.IsDone());
  EXPECT_TRUE(hint.Result());
  EXPECT_TRUE(bucket.Result());
  // The copies may outlive their tasks by a frame, so one more step runs before the children are
  // counted.
  player.Step(kDt);
  EXPECT_EQ(root.childCount(), before);
}

TEST_F(AnimationControllerTest, ARewardWithoutItsTargetAnswersFalse) {
  Build(4, false, 2, 3);
  // With nowhere to fly to, the reward must be refused at once and not leave a task that never
  // ends.
  controller->hintTarget = nullptr;
  auto task = controller->PlayUIAnimation(ui::AnimationType::GotHint, 1);
  ASSERT_TRUE(task.IsDone());
  EXPECT_FALSE(task.Result());
}

}  // namespace
