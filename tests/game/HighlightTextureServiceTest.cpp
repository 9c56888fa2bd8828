// The highlight patterns: drawn once per option, the user's choice and the
// remote proposal remembered in the preferences, and the picker's message.

#include "core/BusService.h"
#include "core/IMessageListener.h"
#include "core/Messages.h"
#include "tests/game/CanvasFixture.h"

namespace game::test {
namespace {

TEST_F(CanvasTest, PatternsAreDrawnOnceFromTheServersOptions) {
  // Without launch data the offline options stand in: two, styles 1 and 2.
  ASSERT_EQ(highlight->patternNumber(), 2);
  ASSERT_EQ(highlight->styleTextures().size(), 8u);
  for (const auto& style : highlight->styleTextures()) ASSERT_TRUE(style) << "the build makes the eight style images";
  auto first = highlight->GetHighlightTexture(1);
  ASSERT_TRUE(first);
  EXPECT_EQ(highlight->GetHighlightTexture(1), first);
  EXPECT_EQ(first->width(), 128);
  EXPECT_EQ(first->wrapMode, engine::TextureWrapMode::Repeat);
  EXPECT_EQ(first->filterMode, engine::FilterMode::Trilinear);
  EXPECT_GT(first->mipmapCount(), 1);
  // Style 1: a dot at the corner (0, 0) in the dots' colour, the background between dots.
  auto pixels = engine::Graphics::ReadPixels(static_cast<engine::RenderTexture&>(*first));
  EXPECT_LE(ColourDistance(pixels[16 * 128 + 16], {0x7d, 0x8e, 0xb9, 255}), 3);
  EXPECT_LE(ColourDistance(pixels[16 * 128 + 60], {0xbf, 0xcd, 0xe7, 255}), 3);
  EXPECT_EQ(highlight->GetGetCurrentHighlightScale(), 100.0f);
}

TEST_F(CanvasTest, TheUsersChoiceOutlivesRemoteProposals) {
  auto& prefs = engine::Prefs::Get();
  core::Remote_DefaultHighlight remote;
  remote.pattern = 2;
  remote.color = "#112233";
  remote.scale = 150;
  highlight->SetRemoteValue(remote);  // no choice yet: stored as if chosen
  EXPECT_EQ(highlight->defaultPattern, 2);
  EXPECT_EQ(prefs.GetInt("HighlightRemote_Pattern"), 2);
  EXPECT_EQ(highlight->GetGetCurrentHighlightScale(), 150.0f);

  struct Settings : core::IMessageListener {
    std::vector<std::string> chosen;
    bool IsActive() override { return true; }
    std::vector<core::HandlerTuple> GetInterested() override {
      return {core::Handle<core::SettingChoose>(core::BusMessageTypes::SettingChoose, [this](core::SettingChoose& s) {
        chosen.push_back(s.name + "=" + s.value);
      })};
    }
  } settings;
  core::Framework::serviceProvider()->RegisterService(std::make_unique<core::BusService>()).Forget();
  auto* bus = core::Framework::GetService<core::BusService>();
  ASSERT_TRUE(bus);
  bus->AddListener(settings);
  auto& chosen = settings.chosen;
  highlight->SetDefaultValue(1);
  EXPECT_EQ(chosen, (std::vector<std::string>{"highlight=1&#7d8eb9&#bfcde7&100"}));
  remote.pattern = 2;
  highlight->SetRemoteValue(remote);
  EXPECT_EQ(highlight->defaultPattern, 1);

  // A new start reads the choice back; a stored pattern beyond the options falls back to the first.
  HighlightTextureService restarted;
  restarted.Init(2);
  EXPECT_EQ(restarted.defaultPattern, 1);
  EXPECT_EQ(restarted.remotePattern, 2);
  EXPECT_EQ(restarted.options()[1].color, "#112233");
  prefs.SetInt("Highlight_Pattern", 5);
  HighlightTextureService fewer;
  fewer.Init(2);
  EXPECT_EQ(fewer.GetCurrentHighlightTexture(), fewer.GetHighlightTexture(1));
  EXPECT_EQ(fewer.defaultPattern, 1);
}

}  // namespace
}  // namespace game::test
