#pragma once
// The one toast view: on ShowToast it slides a short message up from the
// bottom of the safe area, holds it and slides it back. A new toast
// replaces the one showing at once.

#include <memory>
#include <string>

#include "core/IMessageListener.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace ui {

class ToastView : public engine::Component, public core::IMessageListener {
 public:
  engine::Text* uiText = nullptr;
  engine::CanvasGroup* group = nullptr;
  // Anchored at the bottom: anchored height 0 is the hidden resting place.
  engine::RectTransform* contentRect = nullptr;
  engine::HorizontalLayoutGroup* layout = nullptr;

  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override;
  std::shared_ptr<const engine::LifeToken> lifeToken() const override { return sceneObject().lifeToken(); }

  // Starts the show routine.
  void Show(const std::string& text, float duration, float offsetY);

 protected:
  void Awake() override;

 private:
  engine::Routine ShowWithText(std::string text, float duration, float offsetY);
  void KillSequence();
  engine::Task<> Attach();
  engine::Task<> attach_;
  std::shared_ptr<engine::Sequence> sequence_;
  engine::RoutineHandle showRoutine_;
};

}  // namespace ui
