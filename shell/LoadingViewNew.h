#pragma once
// The full-screen loading view shown while a picture loads: a pen draws over
// a rainbow in a loop, a progress figure counts up to 100 % and a bar fills,
// and a tip tells the user of a feature not used yet. The root view
// controller shows and hides it; the picture loader hands it the package
// download (its progress is the first 80 %), and LoadingProgress messages
// carry the later stages.
//
// The download fields are written by the loader off the main thread, so the
// flag is atomic and the request is exchanged atomically; everything else is
// main thread only.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/IMessageListener.h"
#include <optional>

#include "net/web/EngineHttpRequest.h"
#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Task.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace game {
class ThumbnailImageController;
}

namespace shell {

// How often and on which day of the month a tip was last shown.
struct TipsTextInf {
  int lastDay = -1;
  int showNum = 0;
};

class LoadingViewNew : public engine::Component, public core::IMessageListener {
 public:
  static LoadingViewNew* Instance() { return instance_; }
  ~LoadingViewNew() override;

  // Width of the progress bar at 0 % (design units) and its height.
  static constexpr float kProgressBarWidth = 634;
  static constexpr float kProgressBarHeight = 40;

  // ---- set by the prefab ----------------------------------------------------
  engine::Image* m_BrushProgressSlider = nullptr;  // a filled image: its fill is the slider value
  std::vector<engine::Prefab> tipText;             // one template per tip number
  engine::SceneObject* defTipsText = nullptr;
  engine::Image* maskImage = nullptr;
  engine::Image* rainBowImage = nullptr;
  engine::Image* penImage = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::CanvasGroup* animeGroup = nullptr;
  game::ThumbnailImageController* _thumbnailImageController = nullptr;
  engine::Text* progressText = nullptr;
  engine::Image* progressBar = nullptr;
  std::vector<engine::SceneObject*> pathPointBox;  // the first five are the pen's path

  // ---- written by the picture loader (any thread) ---------------------------------
  void SetEngineHttpRequest(std::shared_ptr<net::EngineHttpRequest> request) {
    std::atomic_store(&engineHttpRequest_, std::move(request));
  }
  std::shared_ptr<net::EngineHttpRequest> engineHttpRequest() const { return std::atomic_load(&engineHttpRequest_); }
  std::atomic<bool> downloadFinishFlag{true};

  // ---- showing --------------------------------------------------------------
  bool visible() const { return visible_; }
  // A value equal to the current one is ignored.
  void SetVisible(bool visible);
  // Finishes when the last show or hide fade has ended.
  engine::Task<> visibilityAction() const {
    return visibilityTask_ ? visibilityTask_->GetTask() : engine::CompletedTask();
  }
  // Sets the target; the getter always answers 0.
  void SetProgress(int percent) { targetProgress_ = percent; }
  int progress() const { return 0; }
  void SetLoadingPercentAnimation(bool plain) { loadingPercentAnimation_ = plain; }
  void SetImageVisable();

  int targetProgress() const { return targetProgress_; }
  int shownProgress() const { return shownProgress_; }
  engine::SceneObject* tipInstance() const { return tipInstance_; }
  // The next shown value on the way from `shown` to `target`.
  static int StepProgress(int shown, int target);

  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override;
  std::shared_ptr<const engine::LifeToken> lifeToken() const override { return sceneObject().lifeToken(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool ThumbnailMode() const;
  void Layout();
  void BuildPenSequence();
  void ShowTip();
  void ResetAfterHide();
  engine::Task<> Attach();

  static inline LoadingViewNew* instance_ = nullptr;
  std::shared_ptr<net::EngineHttpRequest> engineHttpRequest_;
  bool visible_ = false;
  std::optional<engine::CompletionSource<>> visibilityTask_;
  std::shared_ptr<engine::Sequence> penSequence_;
  std::shared_ptr<engine::Sequence> fadeSequence_;
  std::vector<engine::Vector3> penPath_;
  int targetProgress_ = 0;
  int shownProgress_ = 0;
  engine::SceneObject* tipInstance_ = nullptr;
  bool loadingPercentAnimation_ = false;
  engine::Vector3 layoutCursor_{};
  engine::Task<> attach_;
};

}  // namespace shell
