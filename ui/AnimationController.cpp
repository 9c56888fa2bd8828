/*
 * Runs the bucket-fill flip-book as routines over element 0 of animationDatas, and the reward
 * icons as tweens on a fresh prefab copy. PlayUIAnimation picks between them and hands back a task
 * that the routine or the tween's end callback completes. The flip-book has a start part and an
 * optional loop part, which share LoopFlag: StartPart sets it, StopUIAnimation clears it and
 * LoopPart checks it after each frame. Start has to load the frames first, and showAnimation has
 * to fade the image in for them to be seen.
 */
#include "ui/AnimationController.h"

#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SpriteAtlas.h"
#include "platform/engine/ui/Text.h"

namespace ui {

namespace {

// Completes a routine's task with `fallback` when the routine ends without
// having done so (its owner was disabled or destroyed), so that no caller
// waits for ever on an animation that can no longer finish.
template <class T>
struct SettleOnExit {
  engine::CompletionSource<T> source;
  T fallback;
  // Also runs after a normal finish, when the result is already set; the earlier result has to
  // stand, hence the Try form.
  ~SettleOnExit() { source.TrySetResult(fallback); }
};
struct SettleVoidOnExit {
  engine::CompletionSource<> source;
  ~SettleVoidOnExit() { source.TrySetResult(); }
};

}  // namespace

// The index counts from 0 and the names from 1. The padding is a minimum width, so three-digit
// numbers are not cut, and the buffer has room for any 32-bit value.
std::string UIFrameAnimation::FrameName(int index) const {
  char number[16];
  std::snprintf(number, sizeof number, "%02d", index + 1);
  return fileName + "10" + number;
}

// Starts from an empty list, so it can be repeated. Without an atlas there are no frames, and
// playing then completes at once with true.
void UIFrameAnimation::Init() {
  spriteFrames.clear();
  if (!spriteAtlas) return;
  int count = spriteAtlas->spriteCount();
  spriteFrames.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) spriteFrames.push_back(spriteAtlas->GetSprite(FrameName(i)));
}

void AnimationController::Awake() { Instance = this; }

void AnimationController::OnDestroy() {
  // Destroying an older controller must not clear the pointer a newer one has set.
  if (Instance == this) Instance = nullptr;
}

// Brings everything to its resting state: frames loaded, reward groups invisible, reward images
// centred at 0.7 scale, and the flip-book image transparent until showAnimation.
void AnimationController::Start() {
  for (auto& animation : animationDatas) animation.Init();
  for (auto* group : {GotHintGroup, GotBucketGroup})
    if (group) group->alpha = 0;
  for (auto* image : {GotHint, GotBucket}) {
    if (!image) continue;
    image->rectTransform().localScale = {0.7f, 0.7f, 0.7f};
    image->rectTransform().SetAnchoredPosition({0, 0});
  }
  if (!animationDatas.empty() && animationDatas[0].image) animationDatas[0].image->SetAlpha(0);
}

// gotCount matters only for the two rewards, where it becomes the badge text.
engine::Task<bool> AnimationController::PlayUIAnimation(AnimationType type, int gotCount) {
  switch (type) {
    case AnimationType::BucketFill:
      return PlayFrames();
    case AnimationType::GotHint:
      return PlayReward(gotHintPrefab, hintTarget, gotCount);
    case AnimationType::GotBucket:
      return PlayReward(gotBucketPrefab, bucketTarget, gotCount);
  }
  // An unknown kind would leave its caller waiting for ever; it answers at once instead.
  engine::LogWarning("No item animation of kind " + std::to_string(static_cast<int>(type)));
  return engine::FromResult(false);
}

// The task completes after the wait whatever the type, even if nothing was playing. For the
// flip-book, await the play task first: StartPart sets LoopFlag when it enters the loop, so the
// flag is cleared to effect only after that.
engine::Task<> AnimationController::StopUIAnimation(AnimationType type) {
  if (type == AnimationType::BucketFill && !animationDatas.empty()) animationDatas[0].LoopFlag = false;
  engine::CompletionSource<> done;
  StartRoutine(Wait(1.2, done));
  return done.GetTask();
}

void AnimationController::showAnimation() {
  if (animationDatas.empty() || !animationDatas[0].image) return;
  // Set before the fade, so that the image does not appear with the frame it last showed.
  ShowFrame(0);
  engine::Tweens::Fade(*animationDatas[0].image, 1, 0.3);
}

void AnimationController::hideAnimation() {
  if (animationDatas.empty() || !animationDatas[0].image) return;
  // Rewinds only once the image is invisible, so the jump to the first frame is not seen.
  engine::Tweens::Fade(*animationDatas[0].image, 0, 0.3)->OnComplete([this] { ShowFrame(0); });
}

// Needs at least one element in animationDatas, which the callers check beforehand. An index
// outside the frames leaves the current sprite in place.
void AnimationController::ShowFrame(int index) {
  auto& animation = animationDatas[0];
  if (!animation.image) return;
  if (index < 0 || index >= static_cast<int>(animation.spriteFrames.size())) return;
  animation.image->SetSprite(animation.spriteFrames[static_cast<std::size_t>(index)]);
}

engine::Task<bool> AnimationController::PlayFrames() {
  if (animationDatas.empty()) {
    engine::LogWarning("The bucket-fill animation is not set up");
    return engine::FromResult(false);
  }
  engine::CompletionSource<bool> done;
  StartRoutine(StartPart(done));
  return done.GetTask();
}

engine::Routine AnimationController::StartPart(engine::CompletionSource<bool> done) {
  // Declared first so that it covers every wait below: if the routine is cut short, the caller
  // gets false.
  SettleOnExit<bool> settle{done, false};
  auto& animation = animationDatas[0];
  const int count = static_cast<int>(animation.spriteFrames.size());
  // LoopPointStart is where this part stops, with or without Loop. At 10, frames 0 to 9 play,
  // about 0.33 s, and the loop then begins with frame 10.
  for (int i = 0; i < count && i < animation.LoopPointStart; ++i) {
    ShowFrame(i);
    co_await engine::WaitForSeconds(kFrameSeconds);
  }
  if (animation.Loop) {
    // Set before the loop starts, since LoopPart would otherwise quit after its first frame.
    animation.LoopFlag = true;
    StartRoutine(LoopPart());
  }
  // Reports the start part only; the loop runs on as a routine of its own.
  done.TrySetResult(true);
}

engine::Routine AnimationController::LoopPart() {
  auto& animation = animationDatas[0];
  const int count = static_cast<int>(animation.spriteFrames.size());
  // The bound is checked before each frame: a loop that starts past the last
  // frame ends at once instead of reading beyond the frames.
  for (int i = animation.LoopPointStart; i < count;) {
    ShowFrame(i);
    co_await engine::WaitForSeconds(kFrameSeconds);
    if (!animation.LoopFlag) break;
    // LoopPointEnd is itself shown: with 10 and 19, frame 19 is followed by 10. An end that is
    // never met, below the start or past the last frame, lets the index run up to count, and the
    // loop ends there.
    i = i == animation.LoopPointEnd ? animation.LoopPointStart : i + 1;
  }
}

// Sets no result itself: settle completes the task as the routine ends, whether the time has
// passed or it was stopped early.
engine::Routine AnimationController::Wait(double seconds, engine::CompletionSource<> done) {
  SettleVoidOnExit settle{done};
  co_await engine::WaitForSeconds(seconds);
}

engine::Task<bool> AnimationController::PlayReward(const engine::Prefab& prefab, engine::SceneObject* target,
                                                   int gotCount) {
  if (!prefab || !target || !sceneObject().scene()) {
    engine::LogWarning("The reward animation is not set up");
    return engine::FromResult(false);
  }
  auto* targetRect = target->GetComponent<engine::RectTransform>();
  engine::SceneObject& copy = sceneObject().scene()->Instantiate(prefab, &sceneObject());
  engine::SceneObject* icon = copy.Find("Prop icon_Ani");
  auto* iconRect = icon ? icon->GetComponent<engine::RectTransform>() : nullptr;
  auto* iconGroup = icon ? icon->GetComponent<engine::CanvasGroup>() : nullptr;
  auto* copyRect = copy.GetComponent<engine::RectTransform>();
  engine::SceneObject* textObject = copy.Find("Prop icon_Ani/num_bg/Text");
  auto* text = textObject ? textObject->GetComponent<engine::Text>() : nullptr;
  // The child names looked up above are a contract with the prefab. If a piece is missing, the
  // copy is destroyed again so that no motionless icon stays on screen.
  if (!targetRect || !iconRect || !iconGroup || !copyRect || !text) {
    engine::LogError("The reward icon template lacks its icon, badge text or rectangles");
    copy.Destroy();
    return engine::FromResult(false);
  }
  text->SetText("+" + std::to_string(gotCount));

  engine::CompletionSource<bool> done;
  auto sequence = engine::Tweens::NewSequence();
  // Times count from the end of the 1 s delay set below: the move ends at 0.6, the shrink runs
  // from 1.1 to 1.7 and the fade from 1.3 to 1.8, so the task completes about 2.8 s after the
  // call. The target's position is read once, here, and later movement is not followed.
  sequence->Insert(0, engine::Tweens::Move(*iconRect, targetRect->position(), 0.6))
      .Insert(1.1, engine::Tweens::Scale(*copyRect, 0.4f, 0.6))
      .Insert(1.3, engine::Tweens::Fade(*iconGroup, 0, 0.5));
  // The copy may be gone before the sequence ends, so the callback holds a checked reference and
  // completes the task either way.
  engine::ObjectRef<engine::SceneObject> copyRef(&copy);
  sequence->SetDelay(1).OnComplete([copyRef, done]() mutable {
    if (auto* object = copyRef.Get()) object->Destroy();
    done.TrySetResult(true);
  });
  return done.GetTask();
}

}  // namespace ui
