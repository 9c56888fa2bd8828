/*
 * Opens and closes registered popups on a stack and drives the touch mask through bus messages.
 * Each popup waits for the service, registers itself and hides. Click components then push a
 * popup, pop the top one, or bubble a CloseEvent that the nearest popup turns into a pop. The mask
 * component listens on the bus once start-up is complete, so the service needs no pointer to it.
 */
#include "ui/PopupService.h"

#include <stdexcept>

#include "core/BusService.h"
#include "core/Framework.h"
#include "platform/engine/Log.h"
#include "ui/StartupWaits.h"

namespace ui {

// ---- PopupService -------------------------------------------------------------

void PopupService::Send(core::BusMessage&& message) {
  // Without a bus service the message is dropped, while the caller's state change stands.
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->SendMessage(message);
}

void PopupService::ToggleMask(bool maskOn, bool showWaitTips) {
  core::ToggleTouchMask m;
  m.maskOn = maskOn;
  m.showWaitTips = showWaitTips;
  Send(std::move(m));
}

// The registry refers to the popup without owning it. Called from Register, a duplicate's
// exception ends that popup's registration task.
void PopupService::RegisterPopup(PopupType type, PopupBase& popup) {
  if (registry_.count(type)) throw std::runtime_error("Duplicate registry !!");
  registry_.emplace(type, engine::ObjectRef<PopupBase>(&popup));
}

void PopupService::Push(PopupType type, std::any data) {
  auto it = registry_.find(type);
  if (it == registry_.end()) return;
  PopupBase* popup = it->second.Get();
  // The visibility test also keeps one popup from being stacked twice. A destroyed popup gives
  // null here.
  if (!popup || popup->visible()) return;
  // Data first, so the popup sees it when it shows itself.
  popup->SetData(std::move(data));
  popup->SetVisible(true);
  stack_.push_back({type, it->second});
  core::PopupPush m;
  m.popupType = type;
  Send(std::move(m));
}

void PopupService::Pop() {
  if (stack_.empty()) return;
  // Copied, because pop_back destroys the stack's entry.
  Open top = stack_.back();
  stack_.pop_back();
  PopupType type = top.type;
  // A popup destroyed while open still leaves the stack and is announced, under the type stored
  // when it was pushed. A live one reports its current type.
  if (PopupBase* popup = top.popup.Get()) {
    popup->SetVisible(false);
    type = popup->type;
  }
  core::PopupPop m;
  m.popupType = type;
  Send(std::move(m));
}

// Only the change from 0 to 1 shows the mask. Two puts and two removals count 1, 2, 1, 0 and send
// two messages: on at the first put, off at the last removal.
void PopupService::PutBlocking() {
  if (blockingCount_ == 0) {
    ToggleMask(true, true);
    blockingCount_ = 1;
  } else {
    ++blockingCount_;
  }
}

void PopupService::RemoveBlocking() {
  // A removal without a put would leave the count below zero and the next
  // put would then not show the mask at all.
  if (blockingCount_ <= 0) {
    engine::LogWarning("RemoveBlocking without a matching PutBlocking; ignored");
    return;
  }
  if (--blockingCount_ == 0) ToggleMask(false, false);
}

// Neither of these two calls changes blockingCount_.
void PopupService::UserInputPutBlock() { ToggleMask(true, false); }
void PopupService::UserInputRemoveBlock() { ToggleMask(false, false); }

// ---- PopupBase ------------------------------------------------------------------

PopupBase::PopupBase() {
  NodeHandlers::Declare<PopupBase>([](auto& t) { t.Add("CloseEvent", &PopupBase::OnCloseEvent); });
}

void PopupBase::SetVisible(bool visible) {
  visible_ = visible;
  sceneObject().SetActive(visible);
}

// Capturing stops the event here, so a popup further up the tree does not pop a second entry.
void PopupBase::OnCloseEvent(NodeEvent& e, Node& dispatcher) {
  e.captor = &dispatcher;
  if (auto* service = core::Framework::GetService<PopupService>()) service->Pop();
}

// Registration has to wait for the service, so it runs as a task, kept for registration() to hand
// out.
void PopupBase::Awake() {
  registration_ = Register();
  registration_.Forget();
}

engine::Task<> PopupBase::Register() {
  // Taken before the wait: afterwards this component may be gone, and only the token can tell.
  auto life = sceneObject().lifeToken();
  if (!co_await WaitForFrameworkAndService<PopupService>(life)) co_return;
  auto* service = core::Framework::GetService<PopupService>();
  if (!service) throw std::runtime_error("The popup service is not the interface toolkit's");
  service->RegisterPopup(type, *this);
  // Runs before the hide, so a subclass sets itself up while visible() is still true.
  AfterAwake();
  SetVisible(false);
}

// ---- click components -------------------------------------------------------------

PopupTrigger::PopupTrigger() {
  NodeHandlers::Declare<PopupTrigger>([](auto& t) { t.Add("ClickEvent", &PopupTrigger::OnClickEvent); });
}

void PopupTrigger::OnClickEvent(NodeEvent&, Node&) {
  if (!enabled()) return;
  // The popup receives the location as a std::any holding a shell::ViewType and must cast it back
  // to that type.
  if (auto* service = core::Framework::GetService<PopupService>()) service->Push(popupType, location);
}

PopupRemoveTrigger::PopupRemoveTrigger() {
  NodeHandlers::Declare<PopupRemoveTrigger>(
      [](auto& t) { t.Add("ClickEvent", &PopupRemoveTrigger::OnClickEvent); });
}

void PopupRemoveTrigger::OnClickEvent(NodeEvent&, Node&) {
  if (auto* service = core::Framework::GetService<PopupService>()) service->Pop();
}

PopupClose::PopupClose() {
  NodeHandlers::Declare<PopupClose>([](auto& t) { t.Add("ClickEvent", &PopupClose::OnClickEvent); });
}

// Starts at the node that dispatched the click and climbs to the first handler that captures it,
// normally the enclosing popup's OnCloseEvent.
void PopupClose::OnClickEvent(NodeEvent&, Node& dispatcher) {
  CloseEvent close;
  close.sender = &dispatcher;
  dispatcher.BubbleEvent(close);
}

// ---- TouchMask ----------------------------------------------------------------------

std::vector<core::HandlerTuple> TouchMask::GetInterested() {
  return {core::Handle<core::ToggleTouchMask>(core::BusMessageTypes::ToggleTouchMask, [this](core::ToggleTouchMask& m) {
    sceneObject().SetActive(m.maskOn);
    if (PleaseWaitTips) PleaseWaitTips->SetActive(m.showWaitTips);
  })};
}

void TouchMask::Awake() {
  attach_ = Attach();
  attach_.Forget();
}

// The mask object keeps its initial state until start-up completes. Only then does it start
// listening and hide.
engine::Task<> TouchMask::Attach() {
  auto life = sceneObject().lifeToken();
  if (!co_await WaitForStartupComplete(life)) co_return;
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->AddListener(*this);
  sceneObject().SetActive(false);
}

}  // namespace ui
