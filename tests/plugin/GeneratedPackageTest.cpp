// A package as the build makes it, unpacked and opened through the plugin: the
// outline renders tile by tile to the same pixels as whole, and the region
// image holds exactly the areas detail.json names; a wrong password opens nothing.

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/plugin/PdfDocument.h"
#include "platform/plugin/WebPLoader.h"
#include "tools/make-content/PackageWriter.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Package {
  std::string id;
  fs::path zip;
};

Package FirstPackage() {
  auto index = nlohmann::json::parse(ReadAll(fs::path(BRINDLEMERE_GENERATED_CONTENT) / "index.json"));
  const auto& entry = index.at(0);
  return {entry.at("id").get<std::string>(), fs::path(BRINDLEMERE_GENERATED_CONTENT) / entry.at("package").get<std::string>()};
}

std::string KeySuffix() {
  std::string s = ReadAll(BRINDLEMERE_ZIP_KEY_FILE);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Unpacks every entry with the password; false when the archive refuses it.
bool Unpack(const fs::path& zipPath, const std::string& password, const fs::path& out) {
  int err = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &err);
  if (!archive) return false;
  zip_set_default_password(archive, password.c_str());
  bool ok = true;
  for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(archive, i, 0, &st);
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    if (!file) {
      ok = false;
      break;
    }
    std::string bytes(st.size, '\0');
    ok = zip_fread(file, bytes.data(), st.size) == static_cast<zip_int64_t>(st.size);
    // An encrypted entry's authentication code is checked when it is closed.
    ok = zip_fclose(file) == 0 && ok;
    std::ofstream(out / st.name, std::ios::binary) << bytes;
  }
  zip_close(archive);
  return ok;
}

struct GeneratedPackage : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("brindlemere-package-" + std::to_string(::getpid()));
  Package package = FirstPackage();
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(GeneratedPackage, OutlineTilesMatchTheWholePageAndRegionIdsMatchDetail) {
  ASSERT_TRUE(Unpack(package.zip, tools::PackagePassword(package.id, KeySuffix()), dir));

  std::string error;
  auto region = plugin::DecodeWebPFile((dir / (package.id + "_region")).string(), &error);
  ASSERT_TRUE(region) << error;
  std::set<int> regionIds;
  for (const auto& p : region->pixels)
    if (p.a != 0) regionIds.insert(p.g << 8 | p.b);

  auto detail = nlohmann::json::parse(ReadAll(dir / "detail.json"));
  std::set<int> detailIds;
  std::stringstream centers(detail.at("center").get<std::string>());
  for (std::string piece; std::getline(centers, piece, '|');) detailIds.insert(std::stoi(piece.substr(0, piece.find(','))));
  EXPECT_EQ(regionIds, detailIds);
  EXPECT_GE(detailIds.size(), 40u);

  auto pdf = plugin::PdfDocument::Open((dir / (package.id + "_origin")).string(), &error);
  ASSERT_TRUE(pdf) << error;
  // poppler's anti-aliasing of a window differs very slightly from the same
  // pixels of the whole page (a few edge pixels by up to about a tenth), so
  // tiles are held to that, not to bit equality.
  const int w = 1024, h = 1024, tile = 512;
  auto whole = pdf->Render(w, h, 0, 0, w, h);
  int inked = 0, differing = 0, worst = 0;
  for (int top = 0; top < h; top += tile)
    for (int left = 0; left < w; left += tile) {
      auto part = pdf->Render(w, h, left, top, tile, tile);
      for (int y = 0; y < tile; ++y)
        for (int x = 0; x < tile; ++x) {
          const auto& a = part[y * tile + x];
          const auto& b = whole[(top + y) * w + left + x];
          int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
          differing += d > 0;
          worst = std::max(worst, d);
          inked += a.a > 0;
        }
    }
  EXPECT_LT(differing, w * h / 1000) << "tiles are the page's pixels";
  EXPECT_LE(worst, 32);
  EXPECT_GT(inked, 100) << "the outline has lines";
}

TEST_F(GeneratedPackage, AWrongPasswordIsRefused) {
  EXPECT_FALSE(Unpack(package.zip, tools::PackagePassword(package.id, "0000000000000000"), dir));

}

}  // namespace
