// Popups open by kind on one stack and "close" closes the topmost; the touch
// mask follows counted and uncounted blocks.

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "core/Messages.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "ui/EnginePointerEventParser.h"
#include "ui/PopupService.h"

namespace {

using T = core::BusMessageTypes;

// Runs the popup service of the started framework against popups placed in a headless scene. A
// test calls the service or clicks a button, then checks two things: which objects are visible,
// and which messages went over the bus. The recorder sorts those messages into pushed, popped and
// masks, so their order can be compared as well as their content. A popup has to be added to the
// scene before it is pushed, because the service ignores a kind that has not registered.
class PopupServiceTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    service = core::Framework::GetService<ui::PopupService>();
    ASSERT_NE(service, nullptr);
    recorder.onMessage = [this](core::BusMessage& m) {
      // The popup kind is copied out of the message, so the vectors do not depend on how long the
      // message lives.
      if (auto* p = dynamic_cast<core::PopupPush*>(&m)) pushed.push_back(p->popupType);
      if (auto* p = dynamic_cast<core::PopupPop*>(&m)) popped.push_back(p->popupType);
      if (auto* t = dynamic_cast<core::ToggleTouchMask*>(&m)) masks.push_back({t->maskOn, t->showWaitTips});
    };
    bus().AddListener(recorder);
  }
  // A popup of `type` with a close button inside it.
  ui::PopupBase& AddPopup(ui::PopupType type, engine::SceneObject** closeButton = nullptr) {
    auto o = std::make_unique<engine::SceneObject>("popup" + std::to_string(static_cast<int>(type)));
    o->AddComponent<ui::NodeComponent>();
    auto& popup = o->AddComponent<ui::PopupBase>();
    // The kind has to be set before the object enters the scene, since the popup registers under
    // it by the time the Step below returns.
    popup.type = type;
    auto& button = o->CreateChild("close");
    button.AddComponent<ui::EnginePointerEventParser>();
    button.AddComponent<ui::PopupClose>();
    if (closeButton) *closeButton = &button;
    // The scene takes over ownership here. The popup and button references stay usable because the
    // object itself does not move, just the pointer to it.
    player->scene().Add(std::move(o));
    player->Step();
    return popup;
  }
  // Calls the parser directly, without any hit test, so a button in a popup that lies below
  // another can still be clicked. Press and release share one untouched record, so no drag comes
  // between them.
  void Click(engine::SceneObject& button) {
    engine::PointerEventData data;
    auto* parser = button.GetComponent<ui::EnginePointerEventParser>();
    parser->OnPointerDown(data);
    parser->OnPointerUp(data);
  }

  ui::PopupService* service = nullptr;
  uitest::BusRecorder recorder{{T::PopupPush, T::PopupPop, T::ToggleTouchMask}};
  std::vector<ui::PopupType> pushed, popped;
  // Each pair holds maskOn, then showWaitTips: {true, false} is a mask without the wait tips.
  std::vector<std::pair<bool, bool>> masks;
};

TEST_F(PopupServiceTest, PopupsRegisterHiddenAndOpenOnceWithTheirData) {
  auto& setting = AddPopup(ui::PopupType::Setting);
  EXPECT_FALSE(setting.visible());
  EXPECT_FALSE(setting.sceneObject().activeSelf());

  service->Push(ui::PopupType::Setting, 7);
  // A push of a kind that is already open is dropped whole: the data stays 7 and no second
  // PopupPush is sent.
  service->Push(ui::PopupType::Setting, 8);
  EXPECT_TRUE(setting.sceneObject().activeSelf());
  EXPECT_EQ(std::any_cast<int>(setting.data()), 7);
  EXPECT_EQ(pushed, (std::vector<ui::PopupType>{ui::PopupType::Setting}));

  // Unknown kinds and an empty stack are ignored.
  service->Push(ui::PopupType::Login);
  // Login never reached the stack, so the first Pop closes Setting. The second finds the stack
  // empty and sends no message.
  service->Pop();
  service->Pop();
  EXPECT_EQ(popped, (std::vector<ui::PopupType>{ui::PopupType::Setting}));
  EXPECT_TRUE(service->empty());
}

TEST_F(PopupServiceTest, ACloseButtonInsideTheLowerPopupClosesTheTopmost) {
  engine::SceneObject* closeA = nullptr;
  auto& a = AddPopup(ui::PopupType::Setting, &closeA);
  auto& b = AddPopup(ui::PopupType::RemoveConfirm);
  service->Push(ui::PopupType::Setting);
  service->Push(ui::PopupType::RemoveConfirm);
  Click(*closeA);
  EXPECT_TRUE(a.visible());
  EXPECT_FALSE(b.visible());
  EXPECT_EQ(popped, (std::vector<ui::PopupType>{ui::PopupType::RemoveConfirm}));
  // The same button again: RemoveConfirm is gone, so Setting is now the topmost and closes,
  // although the click is no different from the first.
  Click(*closeA);
  EXPECT_FALSE(a.visible());
  EXPECT_EQ(popped, (std::vector<ui::PopupType>{ui::PopupType::RemoveConfirm, ui::PopupType::Setting}));
  EXPECT_EQ(pushed, (std::vector<ui::PopupType>{ui::PopupType::Setting, ui::PopupType::RemoveConfirm}));
}

TEST_F(PopupServiceTest, ASecondPopupOfOneKindIsRefusedAndStaysVisible) {
  auto& first = AddPopup(ui::PopupType::Achievement);
  // Capturing starts before the second popup is added, because the refusal is logged during that
  // call.
  engine::LogCapture log;
  auto& second = AddPopup(ui::PopupType::Achievement);
  // The refusal is reported through the registration task, not thrown. An accepted popup is hidden
  // when it registers, so staying visible is the other sign that this one was turned away.
  EXPECT_TRUE(second.registration().IsFaulted());
  EXPECT_TRUE(second.visible());
  EXPECT_TRUE(log.Contains("Duplicate registry !!"));
  service->Push(ui::PopupType::Achievement);
  EXPECT_TRUE(first.visible());
}

TEST_F(PopupServiceTest, EmptyAfterTheLastPopEvenWhenAnotherIsShownDirectly) {
  auto& a = AddPopup(ui::PopupType::Setting);
  auto& b = AddPopup(ui::PopupType::Notification);
  service->Push(ui::PopupType::Setting);
  // SetVisible goes past the stack, so the service does not count this popup as open. The Pop
  // below takes Setting, and empty() is true while b is still on screen.
  b.SetVisible(true);
  service->Pop();
  EXPECT_TRUE(service->empty());
  EXPECT_FALSE(a.visible());
  EXPECT_TRUE(b.visible());
}

TEST_F(PopupServiceTest, CountedBlocksShowTheMaskOnceAndHideItAtTheLastRemoval) {
  auto mask = std::make_unique<engine::SceneObject>("mask");
  auto& touchMask = mask->AddComponent<ui::TouchMask>();
  auto& tips = mask->CreateChild("tips");
  touchMask.PleaseWaitTips = &tips;
  auto& maskObject = player->scene().Add(std::move(mask));
  player->Step();
  EXPECT_FALSE(maskObject.activeSelf());

  // The count runs 1, 2, 3 and back to 0. Only the steps from 0 to 1 and from 1 to 0 send a
  // message, so six calls give two entries in masks.
  for (int i = 0; i < 3; ++i) service->PutBlocking();
  EXPECT_TRUE(maskObject.activeSelf());
  EXPECT_TRUE(tips.activeSelf());
  for (int i = 0; i < 3; ++i) service->RemoveBlocking();
  EXPECT_EQ(masks, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}}));
  EXPECT_FALSE(maskObject.activeSelf());

  // An unmatched removal is ignored: the next put still shows the mask.
  masks.clear();
  engine::LogCapture log;
  service->RemoveBlocking();
  // The count stops at zero. At -1, the next PutBlocking would merely bring it back to 0 and the
  // mask would stay hidden.
  EXPECT_EQ(service->blockingCount(), 0);
  service->PutBlocking();
  EXPECT_EQ(masks, (std::vector<std::pair<bool, bool>>{{true, true}}));

  // The uncounted removal hides the mask though the count stays.
  service->UserInputPutBlock();
  service->UserInputRemoveBlock();
  EXPECT_EQ(service->blockingCount(), 1);
  EXPECT_FALSE(maskObject.activeSelf());
  EXPECT_EQ(masks.back(), (std::pair<bool, bool>{false, false}));
  // masks was cleared above, so index 0 is the message of PutBlocking and index 1 that of
  // UserInputPutBlock, which asks for the mask without the wait tips.
  EXPECT_EQ(masks[1], (std::pair<bool, bool>{true, false}));
}

TEST_F(PopupServiceTest, TriggersOpenAndCloseOnClickUnlessDisabled) {
  auto& popup = AddPopup(ui::PopupType::Setting);
  auto o = std::make_unique<engine::SceneObject>("open");
  o->AddComponent<ui::EnginePointerEventParser>();
  auto& trigger = o->AddComponent<ui::PopupTrigger>();
  trigger.popupType = ui::PopupType::Setting;
  trigger.location = static_cast<shell::ViewType>(3);
  auto& opener = player->scene().Add(std::move(o));
  auto r = std::make_unique<engine::SceneObject>("remove");
  r->AddComponent<ui::EnginePointerEventParser>();
  r->AddComponent<ui::PopupRemoveTrigger>();
  auto& remover = player->scene().Add(std::move(r));

  // The same click is made with the trigger disabled and then enabled, so the enabled flag alone
  // accounts for the different result.
  trigger.SetEnabled(false);
  Click(opener);
  EXPECT_FALSE(popup.visible());
  trigger.SetEnabled(true);
  Click(opener);
  EXPECT_TRUE(popup.visible());
  // The trigger hands over its location as the popup's data. The any_cast needs the exact type
  // shell::ViewType; asking for an int would throw.
  EXPECT_EQ(static_cast<int>(std::any_cast<shell::ViewType>(popup.data())), 3);
  Click(remover);
  EXPECT_FALSE(popup.visible());
}

}  // namespace
