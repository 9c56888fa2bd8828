// Themes: the shipped list, applying by name (and a theme that cannot be
// applied), accepters registering before and after, the active switch and
// the typed bindings with the sprite load shared between injectors.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <utility>
#include <stdexcept>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/Texture2D.h"
#include "ui/InstallUi.h"
#include "ui/ThemeManager.h"
#include "ui/ThemeResourceInjector.h"

namespace {

class Counter : public ui::ThemeAccepter {
 public:
  // Keeps each key in arrival order, repeats included, so a test can tell a missed call from a
  // doubled one.
  void Apply(ui::ThemeConfig& theme) override { seen.push_back(theme.key); }
  std::vector<std::string> seen;
};

// Hooks each stub to a colour resource keyed by stub and theme: Theme("Passing", {{"accent", c}})
// gives the resource "accent_Passing" and a hook from "accent" to it. Repeated stubs are not
// filtered out, and one test relies on that to build a clashing theme.
std::shared_ptr<ui::ThemeConfig> Theme(const std::string& key, std::vector<std::pair<std::string, engine::Color>> colours) {
  auto t = std::make_shared<ui::ThemeConfig>();
  t->key = key;
  for (auto& [stub, c] : colours) {
    auto r = std::make_shared<ui::ThemeResourceColor>();
    r->key = stub + "_" + key;
    r->value = c;
    t->resources.push_back(r);
    t->hooks.push_back({ui::ResourceType::Color, stub, r->key});
  }
  return t;
}

class ThemeManagerTest : public ::testing::Test {
 protected:
  // The manager is a singleton and some tests add themes to its list, while others expect exactly
  // the shipped names or no current theme, so the install and the load run again before each test.
  void SetUp() override {
    ui::InstallUi();
    manager = &ui::ThemeManager::instance();
    manager->LoadThemes();
  }
  void TearDown() override {
    if (!assetDir.empty()) std::filesystem::remove_all(assetDir);
  }
  // Adds the theme "Bats", whose stub "badge" is a sprite: a PNG of the asset catalogue.
  std::shared_ptr<ui::ThemeResourceSprite> AddBatTheme() {
    assetDir = std::filesystem::temp_directory_path() / ("brindlemere-theme-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assetDir);
    auto texture = engine::Texture2D::Create(4, 4);
    auto png = texture->EncodeToPNG();
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // SetRoot below points the assets at the folder. The same holds for catalog.json.
    std::ofstream(assetDir / "bat.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(assetDir / "catalog.json") << R"({"assets": {"ui/bat": {"file": "bat.png", "kind": "sprite"}}})";
    engine::Assets::Get().SetRoot(assetDir);
    auto theme = std::make_shared<ui::ThemeConfig>();
    theme->key = "Bats";
    auto bat = std::make_shared<ui::ThemeResourceSprite>();
    bat->key = "bat";
    bat->value = std::make_shared<ui::SpriteReference>(ui::SpriteReference{"ui/bat", {}});
    theme->resources.push_back(bat);
    // The lookup has three steps: stub "badge" to resource "bat", its reference to the asset
    // "ui/bat", and the catalogue from there to bat.png. A mismatch in one name breaks the chain.
    theme->hooks.push_back({ui::ResourceType::Sprite, "badge", "bat"});
    manager->themeList().AddTheme(theme);
    return bat;
  }
  engine::HeadlessPlayer player;
  ui::ThemeManager* manager = nullptr;
  std::filesystem::path assetDir;
};

// Runs `once` in its first update, inside a frame.
class InUpdate : public engine::Component {
 public:
  std::function<void()> once;

 protected:
  void Update() override {
    // `once` is emptied before the call, so later frames find nothing to run, even if the call
    // throws.
    if (auto f = std::exchange(once, nullptr)) f();
  }
};

// An accepter that fails, as a binding wired to a broken setter would.
class Broken : public ui::ThemeAccepter {
 public:
  void Apply(ui::ThemeConfig&) override { throw std::runtime_error("the accepter broke"); }
};

TEST_F(ThemeManagerTest, TheShippedListHasNormalAndTheStartUpUsesThisManager) {
  EXPECT_EQ(&core::ThemeManager::instance(), manager);
  EXPECT_EQ(manager->themeList().GetThemeNames(), (std::vector<std::string>{"Normal", "Harlowen"}));
  manager->ApplyTheme("Normal");
  auto accent = manager->currentTheme()->GetResource("accent");
  ASSERT_NE(accent, nullptr);
  EXPECT_EQ(accent->PresentationString(), "accent_normal(Color)");
  EXPECT_EQ(manager->currentTheme()->GetResource("no_such_stub"), nullptr);
  EXPECT_TRUE(ui::ThemeConfigList().GetThemeNames().empty());
}

TEST_F(ThemeManagerTest, AThemeThatCannotBeAppliedLeavesTheCurrentOneAndTellsNobody) {
  auto& accepter = player.scene().Create("a").AddComponent<Counter>();
  accepter.RegisterSelf();
  EXPECT_TRUE(accepter.seen.empty());  // nothing before a theme is applied
  manager->ApplyTheme("Normal");
  EXPECT_THROW(manager->ApplyTheme("Spooky"), std::exception);
  // A theme whose stub keys clash cannot be applied either.
  auto broken = Theme("Broken", {{"accent", {1, 0, 0, 1}}, {"accent", {0, 1, 0, 1}}});
  manager->themeList().AddTheme(broken);
  // Both resources have the key accent_Broken and both hooks the stub "accent", so the stub is
  // ambiguous. Such a theme can be listed; the clash comes out when it is applied.
  EXPECT_THROW(manager->ApplyTheme("Broken"), std::invalid_argument);
  EXPECT_EQ(manager->currentTheme()->key, "Normal");
  // One entry for three calls: both failures must be found before the accepter is told, so it does
  // not see a theme that never became current.
  EXPECT_EQ(accepter.seen, (std::vector<std::string>{"Normal"}));

  // The same theme twice reaches every accepter twice; a late accepter gets the current one at once.
  manager->ApplyTheme("Normal");
  auto& late = player.scene().Create("b").AddComponent<Counter>();
  // No ApplyTheme and no frame follows, so the key seen below can only come from the registration
  // itself.
  late.RegisterSelf();
  EXPECT_EQ(accepter.seen.size(), 2u);
  EXPECT_EQ(late.seen, (std::vector<std::string>{"Normal"}));
}

TEST_F(ThemeManagerTest, TheSwitchShowsTheObjectsOfTheCurrentTheme) {
  auto owner = std::make_unique<engine::SceneObject>("switch");
  auto& normalObject = owner->CreateChild("normal");
  auto& harlowenObject = owner->CreateChild("harlowen");
  auto& untouched = owner->CreateChild("untouched");
  auto& sw = owner->AddComponent<ui::ThemeActiveSwitch>();
  sw.bindings = {{&normalObject, "Normal"}, {&harlowenObject, "Harlowen"}};
  untouched.SetActive(false);
  manager->ApplyTheme("Normal");
  // Normal is already current when the switch enters the scene, and the checks below follow
  // without another ApplyTheme, so the switch has to take up the current theme on entry.
  player.scene().Add(std::move(owner));
  EXPECT_TRUE(normalObject.activeSelf());
  EXPECT_FALSE(harlowenObject.activeSelf());
  manager->ApplyTheme("Harlowen");
  EXPECT_FALSE(normalObject.activeSelf());
  EXPECT_TRUE(harlowenObject.activeSelf());
  EXPECT_FALSE(untouched.activeSelf());
}

TEST_F(ThemeManagerTest, BindingsPassOnlyResourcesOfTheirOwnType) {
  manager->ApplyTheme("Harlowen");
  auto owner = std::make_unique<engine::SceneObject>("injector");
  auto& injector = owner->AddComponent<ui::ThemeResourceInjector>();
  engine::Color colour{0, 0, 0, 0};
  auto colourBinding = std::make_shared<ui::ColorBinding>();
  colourBinding->stubName = "accent";
  colourBinding->Bind([&](const engine::Color& c) { colour = c; });
  int wrongTypeCalls = 0, unmappedCalls = 0;
  auto wrongType = std::make_shared<ui::Vector2Binding>();
  wrongType->stubName = "accent";  // a colour, not a vector
  wrongType->Bind([&](const engine::Vector2&) { ++wrongTypeCalls; });
  auto unmapped = std::make_shared<ui::BooleanBinding>();
  unmapped->stubName = "not_in_any_theme";
  unmapped->Bind([&](const bool&) { ++unmappedCalls; });
  bool festive = false;
  auto festiveBinding = std::make_shared<ui::BooleanBinding>();
  festiveBinding->stubName = "festive_effects";
  festiveBinding->Bind([&](const bool& on) { festive = on; });
  int jumpView = 0;
  auto jump = std::make_shared<ui::ViewJumpBinding>();
  jump->stubName = "banner_jump";
  jump->Bind([&](const std::shared_ptr<core::SwitchView>& m) { jumpView = static_cast<int>(m->viewType); });
  // The vector binding on a colour, the null entry and the unknown stub sit ahead of the last two
  // bindings. Those get their values only if each unusable entry is skipped without ending the
  // round.
  injector.bindings = {colourBinding, wrongType, nullptr, unmapped, festiveBinding, jump};
  player.scene().Add(std::move(owner));
  EXPECT_NEAR(colour.r, 0.459, 1e-6);
  EXPECT_TRUE(festive);
  EXPECT_EQ(jumpView, 2);
  EXPECT_EQ(wrongTypeCalls, 0);
  EXPECT_EQ(unmappedCalls, 0);
}

TEST_F(ThemeManagerTest, TwoInjectorsOfOneSpriteShareOneLoadAndSkipDestroyedTargets) {
  auto bat = AddBatTheme();
  std::vector<std::shared_ptr<engine::Sprite>> received;
  std::vector<engine::SceneObject*> owners;
  for (int i = 0; i < 2; ++i) {
    auto& o = player.scene().Create("injector" + std::to_string(i));
    auto& injector = o.AddComponent<ui::ThemeResourceInjector>();
    auto binding = std::make_shared<ui::SpriteBinding>();
    binding->stubName = "badge";
    // Passing the owner names it as the target, which lets the binding drop the call once that
    // object is destroyed.
    binding->Bind([&](const std::shared_ptr<engine::Sprite>& s) { received.push_back(s); }, &o);
    injector.bindings = {binding};
    owners.push_back(&o);
  }
  // No frame runs between applying and destroying, so the second owner goes while the sprite is
  // still on its way.
  manager->ApplyTheme("Bats");
  owners[1]->Destroy();  // gone before the load completes
  player.StepFrames(3);
  ASSERT_EQ(received.size(), 1u);
  ASSERT_NE(received[0], nullptr);
  // The operation lives in the theme's sprite reference, not in an injector, so both injectors
  // find the same load there.
  EXPECT_TRUE(bat->value->operation.valid);
}

TEST_F(ThemeManagerTest, AnInjectorDestroyedWhileItsSpriteLoadsReceivesNothing) {
  AddBatTheme();
  int calls = 0;
  auto& o = player.scene().Create("injector");
  auto& injector = o.AddComponent<ui::ThemeResourceInjector>();
  auto binding = std::make_shared<ui::SpriteBinding>();
  binding->stubName = "badge";
  binding->Bind([&](const std::shared_ptr<engine::Sprite>&) { ++calls; });  // names no target
  injector.bindings = {binding};
  binding.reset();  // the injector holds the only reference, as a prefab's does
  // In one frame the theme is applied and the injector destroyed: it is freed
  // at that frame's end, and the load completes in the next.
  auto& driver = player.scene().Create("driver").AddComponent<InUpdate>();
  driver.once = [&] {
    // The order matters: the load has to start while the injector still exists, otherwise the test
    // would pass without a load in flight.
    manager->ApplyTheme("Bats");
    o.Destroy();
  };
  player.StepFrames(3);
  EXPECT_EQ(calls, 0);
}

TEST_F(ThemeManagerTest, AFailingBindingOrAccepterIsLoggedAndTheRestOfTheThemeApplies) {
  engine::LogCapture log;
  auto& o = player.scene().Create("injector");
  auto& injector = o.AddComponent<ui::ThemeResourceInjector>();
  engine::Color before{0, 0, 0, 0}, after{0, 0, 0, 0};
  auto early = std::make_shared<ui::ColorBinding>();
  early->stubName = "accent";
  // Two setters on one binding: this one stores the colour, then the next throws, so `before`
  // shows that the failure does not take back what an earlier setter received.
  early->Bind([&](const engine::Color& c) { before = c; });
  early->Bind([](const engine::Color&) { throw std::runtime_error("the setter broke"); });
  auto base = std::make_shared<ui::ResourceBinding>();  // the base kind throws "not implemented"
  base->stubName = "accent";
  auto late = std::make_shared<ui::ColorBinding>();
  late->stubName = "accent";
  late->Bind([&](const engine::Color& c) { after = c; });
  // The two failing bindings come before `late`, so the colour in `after` shows that a failure
  // stays within its own binding.
  injector.bindings = {early, base, late};
  player.scene().Create("broken").AddComponent<Broken>().RegisterSelf();
  auto& counter = player.scene().Create("counter").AddComponent<Counter>();
  counter.RegisterSelf();

  EXPECT_NO_THROW(manager->ApplyTheme("Harlowen"));
  // A theme that cannot be resolved makes ApplyTheme throw and keeps the old one; a receiver that
  // fails is only logged, and the new theme stays current.
  EXPECT_EQ(manager->currentTheme()->key, "Harlowen");
  EXPECT_NEAR(before.r, 0.459, 1e-6);
  EXPECT_NEAR(after.r, 0.459, 1e-6);
  EXPECT_EQ(counter.seen, (std::vector<std::string>{"Harlowen"}));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "the setter broke"));
  EXPECT_TRUE(log.Contains(engine::LogType::Exception, "not implemented"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "Applying the theme Harlowen to broken failed"));
}

TEST_F(ThemeManagerTest, TheSwitchSkipsATargetDestroyedBeforeALaterTheme) {
  auto& target = player.scene().Create("target");
  auto& sw = player.scene().Create("switch").AddComponent<ui::ThemeActiveSwitch>();
  sw.bindings = {{&target, "Normal"}};
  manager->ApplyTheme("Normal");
  target.Destroy();
  // Destroy leaves the object in place until the frame ends. Without this step the switch would
  // meet an object marked for destruction, not one already freed.
  player.Step();  // the target is freed
  EXPECT_NO_THROW(manager->ApplyTheme("Harlowen"));
}

TEST_F(ThemeManagerTest, TheCurrentThemeOutlivesItsRemovalFromTheList) {
  auto theme = Theme("Passing", {{"accent", {0.25f, 0, 0, 1}}});
  manager->themeList().AddTheme(theme);
  manager->ApplyTheme("Passing");
  // RemoveTheme takes the theme by reference, so the test gives up its own pointer only
  // afterwards. From then on the manager's hold on the current theme is what keeps it alive.
  manager->themeList().RemoveTheme(*theme);
  theme.reset();
  ASSERT_NE(manager->currentTheme(), nullptr);
  EXPECT_EQ(manager->currentTheme()->key, "Passing");
  auto& late = player.scene().Create("late").AddComponent<Counter>();
  late.RegisterSelf();
  EXPECT_EQ(late.seen, (std::vector<std::string>{"Passing"}));
}

}  // namespace
