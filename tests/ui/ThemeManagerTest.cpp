// Themes: the shipped list, applying by name (and a theme that cannot be
// applied), accepters registering before and after, the active switch and
// the typed bindings with the sprite load shared between injectors.

#include <gtest/gtest.h>

#include <fstream>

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
  void Apply(ui::ThemeConfig& theme) override { seen.push_back(theme.key); }
  std::vector<std::string> seen;
};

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
  void SetUp() override {
    ui::InstallUi();
    manager = &ui::ThemeManager::instance();
    manager->LoadThemes();
  }
  engine::HeadlessPlayer player;
  ui::ThemeManager* manager = nullptr;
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
  EXPECT_THROW(manager->ApplyTheme("Broken"), std::invalid_argument);
  EXPECT_EQ(manager->currentTheme()->key, "Normal");
  EXPECT_EQ(accepter.seen, (std::vector<std::string>{"Normal"}));

  // The same theme twice reaches every accepter twice; a late accepter gets the current one at once.
  manager->ApplyTheme("Normal");
  auto& late = player.scene().Create("b").AddComponent<Counter>();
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
  injector.bindings = {colourBinding, wrongType, nullptr, unmapped, festiveBinding, jump};
  player.scene().Add(std::move(owner));
  EXPECT_NEAR(colour.r, 0.459, 1e-6);
  EXPECT_TRUE(festive);
  EXPECT_EQ(jumpView, 2);
  EXPECT_EQ(wrongTypeCalls, 0);
  EXPECT_EQ(unmappedCalls, 0);
}

TEST_F(ThemeManagerTest, TwoInjectorsOfOneSpriteShareOneLoadAndSkipDestroyedTargets) {
  // A theme whose sprite is a PNG of the asset catalogue.
  auto dir = std::filesystem::temp_directory_path() / ("brindlemere-theme-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto texture = engine::Texture2D::Create(4, 4);
  auto png = texture->EncodeToPNG();
  std::ofstream(dir / "bat.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                         static_cast<std::streamsize>(png.size()));
  std::ofstream(dir / "catalog.json") << R"({"assets": {"ui/bat": {"file": "bat.png", "kind": "sprite"}}})";
  engine::Assets::Get().SetRoot(dir);
  auto theme = std::make_shared<ui::ThemeConfig>();
  theme->key = "Bats";
  auto bat = std::make_shared<ui::ThemeResourceSprite>();
  bat->key = "bat";
  bat->value = std::make_shared<ui::SpriteReference>(ui::SpriteReference{"ui/bat", {}});
  theme->resources.push_back(bat);
  theme->hooks.push_back({ui::ResourceType::Sprite, "badge", "bat"});
  manager->themeList().AddTheme(theme);

  std::vector<std::shared_ptr<engine::Sprite>> received;
  std::vector<engine::SceneObject*> owners;
  for (int i = 0; i < 2; ++i) {
    auto& o = player.scene().Create("injector" + std::to_string(i));
    auto& injector = o.AddComponent<ui::ThemeResourceInjector>();
    auto binding = std::make_shared<ui::SpriteBinding>();
    binding->stubName = "badge";
    binding->Bind([&](const std::shared_ptr<engine::Sprite>& s) { received.push_back(s); }, &o);
    injector.bindings = {binding};
    owners.push_back(&o);
  }
  manager->ApplyTheme("Bats");
  owners[1]->Destroy();  // gone before the load completes
  player.StepFrames(3);
  ASSERT_EQ(received.size(), 1u);
  ASSERT_NE(received[0], nullptr);
  EXPECT_TRUE(bat->value->operation.valid);
  std::filesystem::remove_all(dir);
}

}  // namespace
