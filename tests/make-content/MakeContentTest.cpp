/*
 * Tests the picture content generator from three sides: packages made here from small test
 * pictures, single generator functions fed with JSON, and the packages the build has already
 * produced. GeneratedFixtures runs the generator once per suite and shares the results through
 * static pointers, so its tests must only read them. Package checks go through CheckPackage, which
 * fills a PackageFacts that the tests then compare with known counts. A package's password is
 * derived from the picture's id and a key suffix, so the generator and the check must be given the
 * same suffix.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include "tests/make-content/PackageChecker.h"
#include "tools/make-content/ContentGenerator.h"
#include "tools/make-content/PackageWriter.h"

namespace {

namespace fs = std::filesystem;
using tools::PackagePassword;

constexpr const char* kTestSuffix = "0123456789abcdef";

// The test pictures are generated once for the whole program, into a fresh temporary folder.
class GeneratedFixtures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test programs that run at the same time out of each other's folder. Ids
    // are reused, so the folder is also emptied before anything is written.
    out_ = new fs::path(fs::temp_directory_path() / ("make-content-test-" + std::to_string(::getpid())));
    fs::remove_all(*out_);
    tools::ContentSettings settings;
    settings.out = *out_;
    settings.keySuffix = kTestSuffix;
    made_ = new std::vector<tools::GeneratedPicture>(
        tools::GenerateContent(tools::LoadPictures({BRINDLEMERE_TEST_PICTURES}), settings));
  }
  static void TearDownTestSuite() {
    // The folder has to go first, because its path is read through out_, which is deleted next.
    fs::remove_all(*out_);
    delete out_;
    delete made_;
  }
  // The reference points into made_ and is valid until the suite is torn down. An unknown name
  // throws, which GoogleTest reports as a failure of the test that asked for it.
  static const tools::GeneratedPicture& Made(const std::string& name) {
    for (const auto& m : *made_)
      if (m.name == name) return m;
    throw std::runtime_error("no test picture " + name);
  }
  static fs::path* out_;
  static std::vector<tools::GeneratedPicture>* made_;
};
fs::path* GeneratedFixtures::out_ = nullptr;
std::vector<tools::GeneratedPicture>* GeneratedFixtures::made_ = nullptr;

TEST(PackagePassword, IsTheMd5OfIdAndSuffix) {
  // The expected digests are written out as literals instead of being computed, so a change in how
  // id and suffix are joined shows up here.
  EXPECT_EQ(PackagePassword("6d848512-8671-3f12-9e8a-fabc015aea3d", kTestSuffix), "7425e4da3843a7d96bf563df01243c17");
  EXPECT_EQ(PackagePassword("abc", ""), "9098b617171e5464c43a69093fed6963");
  EXPECT_TRUE(tools::ValidKeySuffix(kTestSuffix));
  // Among the refused suffixes are one of 15 characters, one of 17 and one of 16 with a hyphen.
  // The last one has 14 ASCII characters and an accented letter that takes two bytes in UTF-8, so
  // it has the right length of 16 bytes and must be refused for its content.
  for (const char* bad : {"", "0123456789abcde", "0123456789abcdef0", "0123456789abcde-", "0123456789abcdé"})
    EXPECT_FALSE(tools::ValidKeySuffix(bad)) << bad;
}

TEST_F(GeneratedFixtures, PackagesAreWellFormedAndOpenOnlyWithTheirPassword) {
  struct Case {
    const char* name;
    const char* sizeType;
    uint16_t method;
    // Areas and plans differ because a plan groups the areas of one colour: three-areas has 3
    // areas but 2 plans. For lines-and-seeds the areas add up as 3 in the pumpkin, 3 stars and 2
    // parts of sky, which is 8; the joined sliver adds none.
    int areas;
    int plans;
  };
  // three-areas: a background and two shapes of one colour. lines-and-seeds: a wallpaper whose pumpkin is cut
  // by two lines into three areas (the middle one repainted), three stars, a sky cut by a line, one sliver joined.
  for (const Case& c : {Case{"three-areas", "normal", ZIP_EM_AES_256, 3, 2},
                        Case{"lines-and-seeds", "wallpaper", ZIP_EM_TRAD_PKWARE, 8, 3}}) {
    SCOPED_TRACE(c.name);
    const auto& made = Made(c.name);
    std::string zip = (*out_ / made.package).string();
    PackageFacts facts;
    CheckPackage(zip, made.id, PackagePassword(made.id, kTestSuffix), c.sizeType, true, facts);
    EXPECT_EQ(facts.areas, c.areas);
    EXPECT_EQ(facts.plans, c.plans);
    EXPECT_THAT(facts.encryptionMethods, ::testing::Each(c.method));
    // The same id with another suffix must not open the package, which shows that the suffix
    // really enters the password.
    EXPECT_TRUE(RefusesPassword(zip, PackagePassword(made.id, "fedcba9876543210")));
    EXPECT_TRUE(RefusesPassword(zip, ""));
    // The extra parentheses are needed: the preprocessor does not treat angle brackets or braces
    // as grouping, so the commas in the pair would split the macro's arguments.
    EXPECT_EQ(JpegSize(ReadFile((*out_ / made.thumbnail).string())), (std::pair<int, int>{512, 512}));
  }
}

TEST_F(GeneratedFixtures, IndexListsEveryPictureWithItsFiles) {
  auto index = nlohmann::json::parse(ReadFile((*out_ / "index.json").string()));
  // The sizes are compared first, since the loop looks only at entries that exist and would not
  // notice a picture left out of the index.
  ASSERT_EQ(index.size(), made_->size());
  for (const auto& e : index) {
    EXPECT_TRUE(fs::is_regular_file(*out_ / e["package"].get<std::string>()));
    EXPECT_TRUE(fs::is_regular_file(*out_ / e["thumbnail"].get<std::string>()));
  }
  const auto& wallpaper = Made("lines-and-seeds");
  auto it = std::find_if(index.begin(), index.end(), [&](const auto& e) { return e["id"] == wallpaper.id; });
  // This must be fatal, because the next line dereferences the iterator.
  ASSERT_NE(it, index.end());
  // The crop is a centred square: a wallpaper is 1080 wide and 2180 high, (2180 - 1080) / 2 = 550,
  // and 550 + 1080 = 1630.
  EXPECT_EQ((*it)["cropaxis"], nlohmann::json::parse("[0,550,1080,1630]"));
}

// Compares the parts themselves and not a finished package, since encryption normally mixes in
// random salt and would make equal contents differ.
TEST(MakePictureFiles, SameDescriptionGivesTheSameBytes) {
  auto picture = tools::LoadPicture(fs::path(BRINDLEMERE_TEST_PICTURES) / "lines-and-seeds.json");
  auto a = tools::MakePictureFiles(picture);
  auto b = tools::MakePictureFiles(picture);
  EXPECT_EQ(a.detailJson, b.detailJson);
  EXPECT_EQ(a.boxes, b.boxes);
  EXPECT_EQ(a.regionWebP, b.regionWebP);
  EXPECT_EQ(a.coloredWebP, b.coloredWebP);
  EXPECT_EQ(a.outlinePdf, b.outlinePdf);
  EXPECT_EQ(a.thumbnailJpeg, b.thumbnailJpeg);
}

TEST(MakePictureFiles, PictureWithoutColouredImageLeavesItOut) {
  auto json = nlohmann::json::parse(ReadFile(fs::path(BRINDLEMERE_TEST_PICTURES) / "three-areas.json"));
  // three-areas is a coloured picture as stored. Changing this one field shows that the image type
  // alone decides whether a coloured image is made.
  json["imageType"] = "normal";
  auto files = tools::MakePictureFiles(tools::ParsePicture(json, "plain"));
  EXPECT_TRUE(files.coloredWebP.empty());
  // Makes sure that the coloured image was left out on its own, and not because nothing was
  // produced.
  EXPECT_FALSE(files.regionWebP.empty());
}

TEST(ParsePicture, RejectsMalformedDescriptionsWithAClearMessage) {
  const auto base = nlohmann::json::parse(R"({"id":"x1","palette":["#000000","#ffffff"],
      "shapes":[{"type":"rect","x":0,"y":0,"w":2048,"h":2048,"color":0,"name":"sky"}]})");
  struct Case {
    // A merge patch replaces arrays whole. A case with its own "shapes" therefore drops the base
    // rectangle, and one with its own "palette" drops both base colours.
    const char* patch;  // merged into the base description
    const char* message;
  };
  for (const Case& c : {
           // Some values sit right at an edge. Colour 2 is one past the end of the two-entry
           // palette. 18446744073709551615 is the largest unsigned 64-bit number and would turn
           // into -1 if it were narrowed to a signed type, so it must be refused before any such
           // conversion. 1e10 points do not fit into 32 bits.
           Case{R"({"id":"../x"})", "\"id\""},
           Case{R"({"sizeType":"Wallpaper"})", "sizeType"},
           Case{R"({"palette":["#000000","#000000"]})", "given twice"},
           Case{R"({"palette":["#00000"]})", "not #rrggbb"},
           Case{R"({"encryption":"zipcrypto"})", "encryption"},
           Case{R"({"shapes":[{"type":"cirle","cx":1,"cy":1,"r":1,"color":0}]})", "unknown type \"cirle\""},
           Case{R"({"shapes":[{"type":"circle","cx":1,"cy":1,"r":1,"color":2}]})", "palette index out of range"},
           Case{R"({"shapes":[{"type":"circle","cx":1,"cy":1,"r":1,"color":18446744073709551615}]})",
                "palette index out of range"},
           Case{R"({"shapes":[{"type":"star","cx":9,"cy":9,"r":5,"inner":2,"points":1e10,"color":0}]})",
                "\"points\" is out of range"},
           Case{R"({"shapes":[{"type":"circle","cx":1,"r":1,"color":0}]})", "\"cy\""},
           Case{R"({"shapes":[{"type":"polyline","points":[[0,0],[9,9]],"color":0}]})", "must be closed"},
           Case{R"({"shapes":[{"type":"polyline","points":[[0,0],[9,9]],"line":true,"in":"moon"}]})", "named \"moon\""},
           Case{R"({"shapes":[{"type":"path","d":"M 0 0 L 10 x Z","color":0}]})", "bad number"},
           Case{R"({"assets":{"zip":"../evil.txt","thumbnail":"aa_img_a.jpg"}})", "asset address"},
       }) {
    // Each case patches a fresh copy, so that one case's damage does not carry over into the next.
    auto json = base;
    json.merge_patch(nlohmann::json::parse(c.patch));
    try {
      // Only std::runtime_error is caught. The JSON library's own exceptions are not derived from
      // it, so one that leaks out of the parser fails the test instead of passing as a clear
      // message.
      tools::ParsePicture(json, "bad");
      ADD_FAILURE() << "accepted " << c.patch;
    } catch (const std::runtime_error& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.message)) << c.patch;
    }
  }
}

TEST(BuildRegionMap, PaintOnALineIsAnError) {
  auto json = nlohmann::json::parse(R"({"id":"x1","palette":["#000000","#ffffff"],"shapes":[
      {"type":"rect","x":0,"y":0,"w":2048,"h":2048,"color":0},
      {"type":"polyline","points":[[0,1000],[2048,1000]],"line":true,"width":10},
      {"type":"paint","at":[500,1000],"color":1}]})");
  // The line is 10 wide around y = 1000, so the paint point (500, 1000) lies in its middle. The
  // same description builds once just that point has moved, so the point is what causes the error.
  EXPECT_THROW(tools::BuildRegionMap(tools::ParsePicture(json, "seed")), std::runtime_error);
  json["shapes"][2]["at"] = nlohmann::json::array({500, 1500});
  auto map = tools::BuildRegionMap(tools::ParsePicture(json, "seed"));
  ASSERT_EQ(map.areas.size(), 2u);  // the line cut the canvas in two, and its pixels went to both halves
  EXPECT_EQ(map.areas[0].color, 0);
  EXPECT_EQ(map.areas[1].color, 1);
  // The sum equals the whole canvas, 2048 * 2048 = 4194304 pixels, so the line's own pixels were
  // neither lost nor counted twice.
  EXPECT_EQ(map.areas[0].pixelCount + map.areas[1].pixelCount, 2048 * 2048);
}

// The pictures the build made from content/pictures, with the build's own key suffix.
TEST(ShippedContent, EveryPictureIsWellFormedAndTheBuiltInsAreComplete) {
  // ReadFile returns the bytes as they are, so line ends after the key must be stripped or they
  // would become part of every password. A key file that cannot be read gives an empty suffix,
  // which the assertion below stops.
  std::string suffix = ReadFile(BRINDLEMERE_ZIP_KEY_FILE);
  while (!suffix.empty() && (suffix.back() == '\n' || suffix.back() == '\r')) suffix.pop_back();
  ASSERT_TRUE(tools::ValidKeySuffix(suffix));
  fs::path root = BRINDLEMERE_GENERATED_CONTENT;
  auto index = nlohmann::json::parse(ReadFile((root / "index.json").string()));
  // Maps a picture's id to the names of its package asset and its thumbnail asset, both without
  // the "assets/" prefix.
  const std::map<std::string, std::pair<std::string, std::string>> builtIns = {
      {"6d848512-8671-3f12-9e8a-fabc015aea3d", {"aa_zip_6d26eda9b14a08945654c496c709d79d8db46a18.txt", "aa_img_63ca1addba02b2de5c638e68a995948150414a47.jpg"}},
      {"0ef8c265-f143-3b5e-89c5-470626001b47", {"aa_zip_32c93262f77ae2c19c2a3eef08cb6845cbf56a2a.txt", "aa_img_3e2723ed303b476c342e9b1e6e86f66f80b123a8.jpg"}},
      {"42711add-b1e3-379d-b15f-1a95e7ab4d2e", {"aa_zip_9a9fd1ca4fa5f9bb51f9497f720d694f988306ae.txt", "aa_img_7e3bc2e48515f1bb78d35774e95e3c9fce7a01f7.jpg"}},
      {"576bbf2c-3d17-3a23-aa53-3b1507bf9dd4", {"aa_zip_d52c06cc3f4708fb6e205f2a854cec921a8e73a7.txt", "aa_img_fa213f0e705b63d4685f1cd5a9089725bee9d5f1.jpg"}},
      {"cb2e0b01-b1e0-367d-af21-f61c2a05c91b", {"aa_zip_0baa4c53fad6a0497169db9ad99325f29126307c.txt", "aa_img_5c94f17d9759984530dfd3ac5b97e5bc51f35277.jpg"}},
      {"f915d132-7fd0-31b1-b5a7-022b903c85d1", {"aa_zip_f526c8b358b8a0d66d0aa24864d67ca687b5063f.txt", "aa_img_3a3d501523feb04d8bf7dcfa2e8575593ca1343b.jpg"}},
      {"15d32c9b-bb2d-3603-8ba2-55a032348d7e", {"aa_zip_a70a5d0bb743cad80b853d81c47b0af809a08fcb.txt", "aa_img_abd34f4f439c48d6ac32196bdaa9164b20a8382d.jpg"}},
      {"1e9bf394-fbb9-3aba-9845-5e9082bbf9ac", {"aa_zip_7a1dc5e0b430abfc2579be7b54d882b781e4326c.txt", "aa_img_34de7ff4d86b5dfc6b2074052335618997e0ebf9.jpg"}},
      {"45adf7d4-0066-3b48-a487-d6998a14b436", {"aa_zip_394d722c622828493cc010397c9c1aec35b43ed8.txt", "aa_img_91747e6a72775cd19c54107ebf893787607cbc8a.jpg"}},
      {"6f8f7e25-3f0a-3021-870d-fc1b927eacb7", {"aa_zip_9a045f8470d7e8e998251d6f0e6ab349e6516dee.txt", "aa_img_100e938a5397a81d62cb4a1c0b37900e854ff222.jpg"}},
  };
  // Collects the built-in ids found in the index. Being a set, it counts an id listed twice once,
  // so the final size comparison cannot be satisfied by a repeat standing in for a missing
  // picture.
  std::set<std::string> seen;
  for (const auto& e : index) {
    std::string id = e["id"];
    SCOPED_TRACE(e["name"].get<std::string>());
    bool colored = e["imageType"] == "colored";
    std::string zip = (root / e["package"].get<std::string>()).string();
    PackageFacts facts;
    CheckPackage(zip, id, PackagePassword(id, suffix), e["sizeType"], colored, facts);
    // The counts recorded in the index must agree with those read back from the package itself.
    EXPECT_EQ(facts.areas, e["areas"].get<int>());
    EXPECT_EQ(facts.plans, e["plans"].get<int>());
    // The wrong password needs a suffix that differs from the build's. If the build happens to use
    // kTestSuffix, that one would open the package, so the other is taken.
    EXPECT_TRUE(RefusesPassword(zip, PackagePassword(id, kTestSuffix == suffix ? "fedcba9876543210" : kTestSuffix)));
    EXPECT_EQ(JpegSize(ReadFile((root / e["thumbnail"].get<std::string>()).string())), (std::pair<int, int>{512, 512}));
    auto builtIn = builtIns.find(id);
    // Other pictures need to pass only the general checks above.
    if (builtIn == builtIns.end()) continue;
    seen.insert(id);
    // A built-in is a square coloured picture of 40 to 60 areas in 6 to 12 colours, under its asset names.
    EXPECT_EQ(e["sizeType"], "normal");
    EXPECT_TRUE(colored);
    EXPECT_GE(facts.areas, 40);
    EXPECT_LE(facts.areas, 60);
    EXPECT_GE(facts.plans, 6);
    EXPECT_LE(facts.plans, 12);
    EXPECT_EQ(e["zipAsset"], "assets/" + builtIn->second.first);
    EXPECT_EQ(e["thumbnailAsset"], "assets/" + builtIn->second.second);
    // The asset must be a byte-for-byte copy of the package, not a second package with equal
    // contents.
    EXPECT_EQ(ReadFile((root / e["zipAsset"].get<std::string>()).string()), ReadFile(zip));
    EXPECT_EQ(ReadFile((root / e["thumbnailAsset"].get<std::string>()).string()),
              ReadFile((root / e["thumbnail"].get<std::string>()).string()));
  }
  EXPECT_EQ(seen.size(), builtIns.size()) << "built-in pictures missing from content/pictures";
}

}  // namespace
