#pragma once
// Popups: scene objects that exist from the start, hidden, and register by
// their kind with one service, which opens them by kind on a stack so that
// "close" always closes the topmost one. The same service holds the
// full-screen touch mask that swallows input while important work runs.

#include <any>
#include <cstdint>
#include <map>
#include <vector>

#include "core/IMessageListener.h"
#include "core/Messages.h"
#include "core/placeholders/Services.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Task.h"
#include "ui/NodeEvent.h"

namespace ui {

enum class PopupType : int32_t {
  LevelProgress = 3,
  Login = 4,
  Logout = 5,
  Setting = 6,
  RemoveConfirm = 7,
  LoadingFailed = 8,
  Notification = 9,
  HarlowenWish = 10,
  Achievement = 11,
  GameFinish = 12,
  GameFinishAnimation = 13,
  HighlightSetting = 14,
  LibraryCategoryList = 15,
  MyArtDelete = 16,
};

// What popups and pages implement: shown or hidden.
class IVisible {
 public:
  virtual ~IVisible() = default;
  virtual bool visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

class PopupBase;

class PopupService : public core::PopupService {
 public:
  // Throws "Duplicate registry !!" for a kind already registered (the first stays).
  void RegisterPopup(PopupType type, PopupBase& popup);
  void Push(PopupType type) { Push(type, std::any()); }
  // Opens the popup of `type` with `data`; nothing when none is registered
  // or it is shown already.
  void Push(PopupType type, std::any data);
  // Closes the topmost open popup, whoever asks.
  void Pop();
  bool empty() const { return stack_.empty(); }

  // Counted mask with the "please wait" hint.
  void PutBlocking();
  void RemoveBlocking();
  int blockingCount() const { return blockingCount_; }
  // Uncounted mask without the hint.
  void UserInputPutBlock();
  void UserInputRemoveBlock();

 private:
  struct Open {
    PopupType type;
    engine::ObjectRef<PopupBase> popup;
  };
  static void Send(core::BusMessage&& message);
  static void ToggleMask(bool maskOn, bool showWaitTips);
  std::vector<Open> stack_;
  std::map<PopupType, engine::ObjectRef<PopupBase>> registry_;
  int blockingCount_ = 0;
};

// Base of every popup: registers under `type` once the popup service is
// there, then hides.
class PopupBase : public engine::Component, public IVisible {
 public:
  PopupBase();
  PopupType type = PopupType::Setting;
  PopupType popupType() const { return type; }

  bool visible() const override { return visible_; }
  // Shows or hides the popup's object; subclasses show themselves their own way.
  void SetVisible(bool visible) override;
  const std::any& data() const { return data_; }
  virtual void SetData(std::any data) { data_ = std::move(data); }
  // Set-up of a subclass once registered.
  virtual void AfterAwake() {}
  virtual void OnCloseEvent(NodeEvent& e, Node& dispatcher);
  // Completes when registration ended (faulted when it was refused).
  engine::Task<> registration() const { return registration_; }

 protected:
  void Awake() override;

 private:
  engine::Task<> Register();
  bool visible_ = true;
  std::any data_;
  engine::Task<> registration_;
};

// The close request a popup's close button bubbles.
class CloseEvent : public NodeEventOf<CloseEvent> {};

// Click components; none of them captures the click.
class PopupTrigger : public engine::Component {
 public:
  PopupTrigger();
  PopupType popupType = PopupType::Setting;
  shell::ViewType location{};
  void OnClickEvent(NodeEvent& e, Node& dispatcher);
};

class PopupRemoveTrigger : public engine::Component {
 public:
  PopupRemoveTrigger();
  void OnClickEvent(NodeEvent& e, Node& dispatcher);
};

class PopupClose : public engine::Component {
 public:
  PopupClose();
  void OnClickEvent(NodeEvent& e, Node& dispatcher);
};

// The full-screen mask: shown and hidden by ToggleTouchMask only.
class TouchMask : public engine::Component, public core::IMessageListener {
 public:
  engine::SceneObject* PleaseWaitTips = nullptr;
  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override;
  std::shared_ptr<const engine::LifeToken> lifeToken() const override { return sceneObject().lifeToken(); }

 protected:
  void Awake() override;

 private:
  engine::Task<> Attach();
  engine::Task<> attach_;
};

}  // namespace ui
