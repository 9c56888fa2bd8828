#pragma once
// The popup shown over the loading view when a picture fails to load: the
// picture's thumbnail (the popup's data, a data::Url), a line saying why
// (network or not) and a retry and a cancel button. The buttons send
// RetryGameLoad and CancelGameLoad for the root view controller; a
// PopupRemoveTrigger beside each closes the popup. Main thread only.

#include <memory>

#include "data/images/ImageService.h"
#include "platform/engine/Task.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/tween/Tween.h"
#include "platform/engine/ui/RectTransform.h"  // before RawImage.h, which uses it
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/Text.h"
#include "ui/PopupService.h"

namespace shell {

class LoadingFailedPopup : public ui::PopupBase {
 public:
  static constexpr double kFadeSeconds = 0.25;

  // ---- set by the prefab ----------------------------------------------------
  engine::CanvasGroup* group = nullptr;
  engine::RawImage* image = nullptr;
  engine::Text* text = nullptr;

  bool visible() const override { return shown_; }
  void SetVisible(bool visible) override;
  // The line for the device's network state: term "10101" online, "10185" offline.
  void SetDetail();
  // Shows the thumbnail of the popup's address once it is loaded, if the popup still shows it.
  engine::Task<> AsyncSetTexture();

  // The English texts of the two localisation terms.
  static const char* TermText(const char* term);

 private:
  data::TextureHandler handler_;
  std::shared_ptr<engine::Sequence> fade_;
  bool shown_ = false;
};

// Click handlers of the popup's two buttons; neither captures the click.
class LoadingFailedRetryButton : public engine::Component {
 public:
  LoadingFailedRetryButton();
  void OnClickEvent(ui::NodeEvent& e, ui::Node& dispatcher);
};

class LoadingFailedCancelButton : public engine::Component {
 public:
  LoadingFailedCancelButton();
  void OnClickEvent(ui::NodeEvent& e, ui::Node& dispatcher);
};

}  // namespace shell
