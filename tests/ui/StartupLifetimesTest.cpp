// What the toolkit's components meet while the app starts: a theme binding
// that fails during the start-up's theme step, and a bag counter whose object
// is hidden while it waits for the start-up to complete.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/BootFactories.h"
#include "core/DataService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "data/records/InventoryModel.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/ui/Text.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/BagItemView.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeResourceInjector.h"

namespace {

// Places components in the scene before the framework boots, then checks how they came through the
// start-up. BeforeBoot does the arranging, and each test body runs once the boot is over and looks
// at the result. The theme fixture has a binding that throws while the chosen theme is applied.
// The bag fixture uses Hider to switch its counter off while the counter is still waiting for the
// boot to complete.
class StartupThemeTest : public uitest::UiTest {
 protected:
  void BeforeBoot() override {
    engine::Prefs::Get().SetString("ui_theme", "Harlowen");
    auto& o = player->scene().Create("themed");
    auto& injector = o.AddComponent<ui::ThemeResourceInjector>();
    auto broken = std::make_shared<ui::ColorBinding>();
    broken->stubName = "accent";
    broken->Bind([](const engine::Color&) { throw std::runtime_error("the setter broke"); });
    auto good = std::make_shared<ui::ColorBinding>();
    good->stubName = "accent";
    good->Bind([this](const engine::Color& c) { accent = c; });
    // The broken binding has to come first. In the other order the good one would be served before
    // the exception and the test would prove nothing.
    injector.bindings = {broken, good};
  }
  engine::Color accent{0, 0, 0, 0};
  // A member, so it is already capturing when the boot runs during SetUp, before the test body
  // begins.
  engine::LogCapture log;
};

TEST_F(StartupThemeTest, AFailingBindingDoesNotSendTheStartUpBackToNormal) {
  EXPECT_EQ(ui::ThemeManager::instance().currentTheme()->key, "Harlowen");
  EXPECT_NEAR(accent.r, 0.459, 1e-6) << "the binding after the broken one got the chosen theme";
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "the setter broke"));
}

// Hides an object in its first update: after every Start of that frame ran,
// long before the start-up completes.
class Hider : public engine::Component {
 public:
  engine::SceneObject* target = nullptr;
  bool hidBeforeTheStartUpCompleted = false;

 protected:
  void Update() override {
    if (!target->activeSelf()) return;
    // Read before the object is hidden, so the flag tells whether the boot was still under way at
    // that moment.
    hidBeforeTheStartUpCompleted = !core::Boot::complete().IsDone();
    target->SetActive(false);
    // Runs once only. Otherwise the next update would hide the object again after the test has
    // shown it.
    SetEnabled(false);
  }
};

class StartupBagTest : public uitest::UiTest {
 protected:
  void BeforeBoot() override {
    // Makes the start-up build its inventory from this class. The bus is looked up inside the
    // factory, because the framework has not started when the factory is installed.
    core::BootFactories::InstallFactory<core::InventoryModel>([]() -> std::unique_ptr<core::InventoryModel> {
      return std::make_unique<data::InventoryModel>(*core::Framework::GetService<core::BusService>(),
                                                    core::Framework::globalConfig());
    });
    bagObject = &player->scene().Create("bag");
    text = &bagObject->CreateChild("count").AddComponent<engine::Text>();
    auto& bag = bagObject->AddComponent<ui::BagItemView>();
    bag.itemType = data::ItemType::Buckets;
    bag.countText = text;
    hider = &player->scene().Create("hider").AddComponent<Hider>();
    hider->target = bagObject;
  }
  engine::SceneObject* bagObject = nullptr;
  engine::Text* text = nullptr;
  Hider* hider = nullptr;
};

TEST_F(StartupBagTest, ACounterHiddenBeforeTheStartUpCompletesStillBinds) {
  // The premise of the test: had the counter been hidden after the boot, a successful binding
  // would say nothing about this case.
  ASSERT_TRUE(hider->hidBeforeTheStartUpCompleted);
  bagObject->SetActive(true);
  player->Step();
  auto* inventory = core::Framework::GetService<core::DataService>()->GetModel<data::InventoryModel>();
  // The starting count is read from the model instead of being written down here, so the test does
  // not depend on the size of the gift.
  int start = inventory->GetItem(data::ItemType::Buckets).count();  // a new user's gift
  EXPECT_EQ(text->text(), std::to_string(start));
  core::AddItem add;
  add.itemType = data::ItemType::Buckets;
  add.count = 3;
  bus().SendMessage(add);
  EXPECT_EQ(text->text(), std::to_string(start + 3));
}

}  // namespace
