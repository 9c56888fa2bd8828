#pragma once
// The colouring screen's item animations: the flip-book shown while a bucket
// fill runs and the two reward icons that fly a "+N" badge to the hint or the
// bucket button. Callers start one, await its task, and stop the looping
// flip-book when their work is done.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Task.h"

namespace engine {
class CanvasGroup;
class Image;
class Sprite;
class SpriteAtlas;
class Text;
}  // namespace engine

namespace ui {

enum class AnimationType : int { BucketFill = 0, GotBucket = 1, GotHint = 2 };

// One flip-book: frames named by a common prefix in a sprite atlas, shown on
// one image, with an optional loop over a range of frames.
struct UIFrameAnimation {
  std::string fileName;
  std::shared_ptr<engine::SpriteAtlas> spriteAtlas;
  engine::Image* image = nullptr;
  bool Loop = false;
  int LoopPointStart = 0;
  int LoopPointEnd = 0;
  // Kept set while the loop should go on.
  bool LoopFlag = false;
  std::vector<std::shared_ptr<engine::Sprite>> spriteFrames;

  // Frame i is the atlas sprite fileName + "10" + (i + 1) with at least two
  // digits ("…1001", "…1099", "…10100"); a missing one is an empty frame.
  void Init();
  // The name of frame i, as Init looks it up.
  std::string FrameName(int index) const;
};

class AnimationController : public engine::Component {
 public:
  // How long each frame of a flip-book stays up.
  static constexpr double kFrameSeconds = 0.033;
  // The one controller of the colouring screen, or null.
  static inline AnimationController* Instance = nullptr;

  // Element 0 is the bucket-fill flip-book.
  std::vector<UIFrameAnimation> animationDatas;
  engine::SceneObject* bucketTarget = nullptr;
  engine::SceneObject* hintTarget = nullptr;
  engine::Image* GotHint = nullptr;
  engine::Image* GotBucket = nullptr;
  engine::CanvasGroup* GotHintGroup = nullptr;
  engine::CanvasGroup* GotBucketGroup = nullptr;
  engine::Text* GotHintText = nullptr;
  engine::Text* GotBucketText = nullptr;
  engine::Prefab gotHintPrefab;
  engine::Prefab gotBucketPrefab;

  // BucketFill: completes when the start part has played (the loop part, if
  // any, keeps going). GotHint / GotBucket: when the icon has flown and gone.
  // False when the animation cannot play (an unknown type, nothing set up).
  engine::Task<bool> PlayUIAnimation(AnimationType type, int gotCount);
  // Ends the bucket-fill loop; completes 1.2 s later, time enough to fade out.
  engine::Task<> StopUIAnimation(AnimationType type);
  void showAnimation();
  void hideAnimation();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task<bool> PlayFrames();
  engine::Task<bool> PlayReward(const engine::Prefab& prefab, engine::SceneObject* target, int gotCount);
  engine::Routine StartPart(engine::CompletionSource<bool> done);
  engine::Routine LoopPart();
  engine::Routine Wait(double seconds, engine::CompletionSource<> done);
  void ShowFrame(int index);
};

}  // namespace ui
