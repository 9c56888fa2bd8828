// Resources by path and assets by address.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Resources.h"

namespace {

// Builds a throwaway content folder and checks how a headless player serves it: records are looked
// up by path and returned at once, assets are looked up by address in a catalogue and arrive a
// frame later. The fixture writes the files when constructed and removes them when destroyed, so
// it is declared before the player, which then finds the folder at start and never outlives it.
struct Installation {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("brindlemere-install-" + std::to_string(::getpid()));
  Installation() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "resources" / "i18n");
    std::filesystem::create_directories(dir / "assets" / "zips");
    std::ofstream(dir / "resources" / "DeployConfigAsset.json") << R"({"release": true})";
    std::ofstream(dir / "assets" / "zips" / "a.zip") << "PK-bytes";
    std::ofstream(dir / "assets" / "catalog.json") << R"({"assets": {
      "aa_zip_1": {"file": "zips/a.zip", "kind": "text"},
      "aa_img_1": {"file": "zips/a.zip", "kind": "texture"},
      "aa_bad": {"file": "../outside", "kind": "text"}}})";
  }
  ~Installation() { std::filesystem::remove_all(dir); }
};

TEST(Resources, RecordsByPathAndAssetsByAddressCompleteNextFrame) {
  Installation install;
  // Declared before the player, so a message logged while the player starts is captured as well as
  // one from a later lookup.
  engine::LogCapture log;
  engine::HeadlessPlayer player({.contentDir = install.dir});

  auto config = engine::Resources::Get().LoadJson("DeployConfigAsset");
  ASSERT_TRUE(config);
  EXPECT_TRUE((*config)["release"].get<bool>());
  EXPECT_FALSE(engine::Resources::Get().LoadText("Missing"));
  EXPECT_FALSE(engine::Resources::Get().LoadText("../etc/passwd"));

  auto zip = engine::Assets::Get().LoadAsync<engine::TextAsset>("aa_zip_1");
  auto wrongKind = engine::Assets::Get().LoadAsync<engine::TextAsset>("aa_img_1");
  auto unknown = engine::Assets::Get().LoadAsync<engine::TextAsset>("aa_zip_404");
  EXPECT_TRUE(zip.valid);
  EXPECT_FALSE(zip.task.IsDone()) << "loads complete in a later frame";
  player.Step();
  ASSERT_TRUE(zip.task.IsDone());
  ASSERT_NE(zip.Result(), nullptr);
  EXPECT_EQ(zip.Result()->bytes, "PK-bytes");
  // An entry of another kind and an address absent from the catalogue both finish with null
  // instead of throwing, so a caller has to test the result.
  EXPECT_EQ(wrongKind.Result(), nullptr);
  EXPECT_EQ(unknown.Result(), nullptr);
  EXPECT_FALSE(engine::Assets::Get().Exists("aa_bad")) << "a catalogue entry outside the folder is refused";
  EXPECT_TRUE(log.Contains("outside the asset folder"));
  zip.Release();
  EXPECT_FALSE(zip.valid);
}

}  // namespace
