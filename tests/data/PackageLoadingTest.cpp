// Picture packages: the description parser, the built-in pictures, packages
// downloaded over HTTPS from the local content server, and the packages that
// must be refused.

#include <gtest/gtest.h>

#include <fstream>

#include "core/Exceptions.h"
#include "data/package/ZipReader.h"
#include "tests/data/PictureDataFixture.h"
#include "tests/data/WebQueueFixture.h"
#include "tests/tools/TestServer.h"

namespace data {
namespace {

using test::kSmallDetail;
using test::kSmallId;
namespace fs = std::filesystem;

// Wraps the plans and the indices as one-element lists, so each test can write a whole description
// as three strings.
net::DetailJson Detail(const std::string& center, const std::string& plans, const std::string& indices) {
  return net::DetailJson{center, std::vector<net::JsonText>{plans}, std::vector<net::JsonText>{indices}};
}

// Plans are area numbers followed by a colour, and the indices give each colour its plan number.
// Blue has no number here, so its plan is dropped and two remain, while area 4, which only that
// plan used, still counts among the five areas.
TEST(ParseMetadata, ReadsPlansAndAreasAndFiltersUnknownColours) {
  LevelProgressExtendable p;
  GamePlayModel::ParseMetadata(Detail("1,10,20,30|2,1,2,3|3,4,5,6|4,7,8,9|12,100.5,40,33.9",
                                      "1,2#ff0000|3#00ff00|4#0000ff", "#ff0000:1|#00ff00:2"),
                               p);
  ASSERT_EQ(p.plans->size(), 2u);
  EXPECT_EQ(*(*p.plans)[0]->indices, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ((*p.plans)[0]->fillColor, "#ff0000");
  EXPECT_EQ((*p.plans)[1]->index, 2);
  EXPECT_EQ(*(*p.plans)[1]->indices, (std::vector<int32_t>{3}));
  ASSERT_EQ(p.areas->size(), 5u);
  const auto& last = *p.areas->back();
  EXPECT_EQ(last.index, 12);
  EXPECT_FLOAT_EQ(last.centerX, 100.5f);
  EXPECT_FLOAT_EQ(last.centerY, 40.0f);
  // The fraction of the font size is cut off, not rounded: 33.9 becomes 33, where rounding would
  // give 34.
  EXPECT_FLOAT_EQ(last.fontSize, 33.0f);
}

TEST(ParseMetadata, RefusesMalformedDescriptions) {
  struct Case {
    const char* why;
    const char* center;
    const char* plans;
    const char* indices;
  };
  // Each row should fail for the reason in its first column. With a single plan, for instance,
  // "#aa0000:2" points past the end, and "#bb0000:2" numbers a colour that no plan has. The font
  // sizes 99999999999 and -3000000000.5 lie outside the 32-bit integer range, on either side.
  const Case cases[] = {
      {"trailing | in center", "1,1,1,10|", "1#aa0000", "#aa0000:1"},
      {"trailing | in plans", "1,1,1,10", "1#aa0000|", "#aa0000:1"},
      {"trailing | in indices", "1,1,1,10", "1#aa0000", "#aa0000:1|"},
      {"area without font size", "1,1,1", "1#aa0000", "#aa0000:1"},
      {"comma decimal", "1,1,5,10", "1#aa0000", "#aa0000:x"},
      {"plan number out of range", "1,1,1,10", "1#aa0000", "#aa0000:2"},
      {"empty plan slot", "1,1,1,10", "1#aa0000", "#aa0000:1|#bb0000:2"},
      {"locale decimal", "1,1,1;5,10", "1#aa0000", "#aa0000:1"},
      {"not a number", "1,nan,1,10", "1#aa0000", "#aa0000:1"},
      {"font size beyond a whole number's range", "1,1,1,99999999999", "1#aa0000", "#aa0000:1"},
      {"negative font size beyond range", "1,1,1,-3000000000.5", "1#aa0000", "#aa0000:1"},
      {"repeated area", "1,1,1,10|1,2,2,10", "1#aa0000", "#aa0000:1"},
      {"unknown area in a plan", "1,1,1,10", "1,9#aa0000", "#aa0000:1"},
  };
  for (const auto& c : cases) {
    LevelProgressExtendable p;
    // The parser itself reports std::invalid_argument; the same kind of mistake inside a package
    // surfaces from PrepareLevelForPlay as CorruptedLevelDataException, which the package tests
    // check.
    EXPECT_THROW(GamePlayModel::ParseMetadata(Detail(c.center, c.plans, c.indices), p), std::invalid_argument) << c.why;
  }
}

TEST(ZipEntryNames, OnlyPlainRelativeNamesStayInTheFolder) {
  for (const char* good : {"detail.json", "b", "x_region", "sub/file"}) EXPECT_TRUE(ZipReader::IsSafeEntryName(good)) << good;
  // Besides climbing out with "..", names are refused for a leading slash, an empty or "."
  // component, a backslash, a drive letter, or being empty. "a/../../x" shows that ".." is caught
  // in the middle of a name too.
  for (const char* bad : {"../x", "/etc/x", "a/../../x", "a//b", "./x", "a\\..\\x", "C:x", "..", ""})
    EXPECT_FALSE(ZipReader::IsSafeEntryName(bad)) << bad;
}

// Most tests here build package bytes, publish them with AsAsset, and hand the address to
// PrepareLevelForPlay through Picture. The two File helpers then look at the disk, so a refusal is
// judged by what it leaves behind as well as by its error.
class PackageLoadingTest : public test::PictureDataTest {
 protected:
  // Returns a new object each time with no progress attached, so two calls with the same id share
  // only what is on disk or inside the model.
  std::shared_ptr<LevelInfoExtendable> Picture(const std::string& id, const std::string& zipAddress) {
    auto info = std::make_shared<LevelInfoExtendable>(id);
    info->sizeType = "normal";
    info->imageType = "colored";
    info->zipAddress = zipAddress;
    return info;
  }
  // Serves `bytes` as an app asset "aa_zip_test_{n}.txt" from a catalogue of the test's own.
  std::string AsAsset(const std::string& bytes) {
    fs::path folder = root() / "assets";
    fs::create_directories(folder);
    // The number is the count of assets published so far, giving aa_zip_test_0.txt, then
    // aa_zip_test_1.txt. A fresh name per call means a later package never overwrites an earlier
    // one.
    std::string address = "aa_zip_test_" + std::to_string(assets_.size()) + ".txt";
    // Binary mode keeps the zip bytes unchanged, and the temporary stream closes at the end of the
    // statement, so the file is complete before the catalogue names it.
    std::ofstream(folder / address, std::ios::binary) << bytes;
    assets_.push_back(address);
    nlohmann::json catalog;
    // The catalogue is rewritten with every asset so far; listing only the newest would make
    // addresses returned earlier unknown.
    for (auto& a : assets_) catalog["assets"][a] = {{"file", a}, {"kind", "text"}};
    std::ofstream(folder / "catalog.json") << catalog.dump();
    // Comes last, once both the asset and the catalogue are on disk.
    engine::Assets::Get().SetRoot(folder);
    return address;
  }
  // Every file under the data folder that is not inside the picture's own cache folder.
  std::vector<std::string> FilesOutside(const std::string& id) {
    std::vector<std::string> outside;
    fs::path own = fs::path(files->cacheRoot()) / id;
    for (auto& entry : fs::recursive_directory_iterator(files->localFileRoot()))
      if (entry.is_regular_file() && !entry.path().string().starts_with(own.string() + "/"))
        outside.push_back(entry.path().string());
    return outside;
  }
  // Every file left in the picture's folder, and anything an unpack left beside it.
  std::vector<std::string> FilesLeftBy(const std::string& id) {
    std::vector<std::string> left;
    fs::path own = fs::path(files->cacheRoot()) / id;
    // A refused package may never have created the folder, and iterating a missing directory would
    // throw. Folders are not counted, so an empty one left behind is acceptable.
    if (fs::exists(own))
      for (auto& entry : fs::recursive_directory_iterator(own))
        if (!entry.is_directory()) left.push_back(entry.path().string());
    // Looks only at the top level of the cache, where a name starting with a dot marks a leftover.
    // Here a directory counts as well as a file.
    for (auto& entry : fs::directory_iterator(files->cacheRoot()))
      if (entry.path().filename().string().starts_with(".")) left.push_back(entry.path().string());
    return left;
  }
  // Addresses published so far; its size numbers the next asset, so entries must not be removed
  // during a test.
  std::vector<std::string> assets_;
  test::WebQueue queue;
};

TEST_F(PackageLoadingTest, EveryBuiltInPictureLoadsFromTheAppAssets) {
  auto model = StartModel();
  const auto index = nlohmann::json::parse(test::ReadWholeFile(fs::path(BRINDLEMERE_CONTENT_DIR) / "generated/index.json"));
  int builtIns = 0;
  for (const auto& picture : index) {
    // Pictures without a zipAsset are not shipped with the app and are skipped.
    if (!picture.contains("zipAsset")) continue;
    ++builtIns;
    // The index holds a path, but an asset address is the bare file name.
    auto info = Picture(picture.at("id"), fs::path(picture.at("zipAsset").get<std::string>()).filename().string());
    auto task = model->PrepareLevelForPlay(info);
    ASSERT_TRUE(Finish(task)) << info->id;
    auto progress = task.Result();
    ASSERT_TRUE(progress->plans && progress->areas) << info->id;
    EXPECT_EQ(static_cast<int>(progress->plans->size()), picture.at("plans").get<int>());
    EXPECT_EQ(static_cast<int>(progress->areas->size()), picture.at("areas").get<int>());
    EXPECT_EQ(progress->percentage, 0);
    EXPECT_TRUE(fs::exists(progress->stencilImage));
    EXPECT_TRUE(fs::exists(progress->textureImage));
    EXPECT_EQ(progress->detailJson, files->cacheRoot() + "/" + info->id + "/detail.json");
  }
  // Without this count, an index in which no picture has a zipAsset would skip the loop body and
  // pass.
  EXPECT_EQ(builtIns, 10);
}

TEST_F(PackageLoadingTest, APictureFromTheAppAssetsOpensAgainInTheSameRun) {
  // Opened and left without a fill, a picture has no stored progress: the next open loads its asset again.
  GamePlayModel::zipKeySuffix = test::kTestSuffix;
  auto model = StartModel();
  const std::string address = AsAsset(MakePackage(kSmallId, SmallEntries(kSmallId)));
  // Picture is called inside the loop so that the second open gets no progress object from the
  // first. Both must yield the small picture's three areas.
  for (int open = 0; open < 2; ++open) {
    auto task = model->PrepareLevelForPlay(Picture(kSmallId, address));
    ASSERT_TRUE(Finish(task)) << open;
    EXPECT_EQ(task.Result()->areas->size(), 3u) << open;
  }
}

TEST_F(PackageLoadingTest, AFavouriteOnlyRecordBecomesAPlayedOne) {
  GamePlayModel::zipKeySuffix = test::kTestSuffix;
  auto model = StartModel();
  auto info = Picture(kSmallId, AsAsset(MakePackage(kSmallId, SmallEntries(kSmallId))));
  auto mark = GamePlayModel::GenerateLevelProgress(kSmallId);
  // A percentage of -1 stands for a picture marked as a favourite but never opened; preparing it
  // must turn that into 0.
  mark->percentage = -1;
  mark->favourite = true;
  info->progressData = mark;
  auto task = model->PrepareLevelForPlay(info);
  ASSERT_TRUE(Finish(task));
  // Compares pointers: the existing record is filled in place, so whoever already holds it sees
  // the plans and areas, and the favourite mark survives.
  EXPECT_EQ(task.Result(), mark);
  EXPECT_EQ(mark->percentage, 0);
  EXPECT_EQ(mark->playTime, 0);
  EXPECT_TRUE(mark->previousOperation && mark->previousOperation->empty());
  EXPECT_TRUE(mark->favourite);
  EXPECT_EQ(mark->plans->size(), 2u);
}

TEST_F(PackageLoadingTest, APackageZippedByAnotherArchiverOpens) {
  GamePlayModel::zipKeySuffix = test::kTestSuffix;
  auto model = StartModel();
  // Covers AES-256 with compression, AES-256 with entries merely stored (-mx0), and the
  // traditional zip cipher.
  for (const std::string switches : {"-mem=AES256", "-mem=AES256 -mx0", "-mem=ZipCrypto"}) {
    std::error_code ec;
    // Clears what the previous pass unpacked, so each archive is really read. The error_code
    // overload keeps a failed removal from throwing.
    fs::remove_all(fs::path(files->cacheRoot()) / kSmallId, ec);
    auto task = model->PrepareLevelForPlay(Picture(kSmallId, AsAsset(MakeSevenZipPackage(kSmallId, SmallEntries(kSmallId), switches))));
    ASSERT_TRUE(Finish(task)) << switches;
    EXPECT_EQ(task.Result()->areas->size(), 3u) << switches;
    // Comparing the region image byte for byte proves the decryption, which a count of areas alone
    // would not.
    EXPECT_EQ(test::ReadWholeFile(task.Result()->stencilImage), test::SmallPicture().region) << switches;
  }
}

TEST_F(PackageLoadingTest, BadPackagesAreRefusedAndWriteNothingOutsideTheirFolder) {
  GamePlayModel::zipKeySuffix = test::kTestSuffix;
  auto model = StartModel();
  auto withEscape = SmallEntries(kSmallId);
  // From the picture's folder, two steps up lead to the parent of the cache root, which is where
  // the last check of this test looks for the file.
  withEscape.push_back({"../../escaped.txt", "outside"});
  // An entry big and random enough that the middle of the archive lies inside
  // its encrypted data; one byte flipped there must not read back as good data.
  auto big = SmallEntries(kSmallId);
  std::string noise(8192, '\0');
  uint32_t seed = 12345;
  // A fixed seed gives the same bytes on every run. Unsigned arithmetic wraps by definition, and
  // the top byte is taken because the low bits of such a generator repeat after short cycles.
  // Noise hardly compresses, so the entry stays large in the archive.
  for (auto& ch : noise) ch = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
  big[1].bytes = noise;
  std::string damaged = MakePackage(kSmallId, big);
  damaged[damaged.size() / 2] ^= 0x01;
  std::string damagedPkware = MakePackage(kSmallId, big, test::kTestSuffix, "pkware");
  damagedPkware[damagedPkware.size() / 2] ^= 0x01;
  std::string damagedSevenZip = MakeSevenZipPackage(kSmallId, big);
  damagedSevenZip[damagedSevenZip.size() / 2] ^= 0x01;
  // Entries that are each fine but far more of them than a picture has.
  auto crowded = SmallEntries(kSmallId);
  // The loop includes the limit itself, so the list ends one entry over it. With a limit of 10 and
  // 4 entries to start with, i runs from 4 to 10, adds 7 and makes 11.
  for (uint64_t i = crowded.size(); i <= kMaxPackageEntries; ++i) crowded.push_back({"extra" + std::to_string(i), "x"});
  // A small package that unpacks past what any picture needs: zeros deflate about a thousand to one.
  auto bomb = SmallEntries(kSmallId);
  // The zeros alone come exactly to kMaxUnpackedBytes; the picture's other entries push the total
  // over.
  bomb.push_back({"zeros", std::string(kMaxUnpackedBytes, '\0')});
  struct Case {
    const char* why;
    std::string package;
    std::string error;
  };
  // Trouble with the archive or its password is a CorruptedZipfileException, while an archive that
  // opens but holds a bad description is a CorruptedLevelDataException. The other archiver's wrong
  // password comes from building the package for a different picture id, since the password
  // depends on the id.
  const Case cases[] = {
      {"entry leaving its folder", MakePackage(kSmallId, withEscape), "CorruptedZipfileException"},
      {"wrong password", MakePackage(kSmallId, SmallEntries(kSmallId), "ZZZZ456789abcdef"), "CorruptedZipfileException"},
      {"traditional encryption, wrong password",
       MakePackage(kSmallId, SmallEntries(kSmallId), "ZZZZ456789abcdef", "pkware"), "CorruptedZipfileException"},
      {"not a zip", "PK-not-really-a-zip", "CorruptedZipfileException"},
      {"a damaged entry", damaged, "CorruptedZipfileException"},
      {"more entries than a picture may have", MakePackage(kSmallId, crowded), "CorruptedZipfileException"},
      {"more bytes unpacked than a picture may have", MakePackage(kSmallId, bomb), "CorruptedZipfileException"},
      {"traditional encryption, a damaged entry", damagedPkware, "CorruptedZipfileException"},
      {"zipped by another archiver, a damaged entry", damagedSevenZip, "CorruptedZipfileException"},
      {"zipped by another archiver, wrong password",
       MakeSevenZipPackage("1b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f", SmallEntries(kSmallId)), "CorruptedZipfileException"},
      {"broken detail.json", MakePackage(kSmallId, SmallEntries(kSmallId, R"({"center":"1,1,1,10|","plans":)")),
       "CorruptedLevelDataException"},
      {"detail.json with a trailing |",
       MakePackage(kSmallId, SmallEntries(kSmallId, R"({"center":"1,1,1,10|","plans":["1#aa0000"],"indices":["#aa0000:1"]})")),
       "CorruptedLevelDataException"},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    // Every case uses the same id, so files from one would otherwise be blamed on the next.
    fs::remove_all(fs::path(files->cacheRoot()) / kSmallId, ec);
    auto info = Picture(kSmallId, AsAsset(c.package));
    auto task = model->PrepareLevelForPlay(info);
    // The error name is searched for within the failure text, so other wording around it does not
    // matter.
    EXPECT_NE(FailureOf(task).find(c.error), std::string::npos) << c.why;
    // The test's own asset folder lives beside the data folder, so nothing at all may be outside.
    EXPECT_EQ(FilesOutside(kSmallId), std::vector<std::string>{}) << c.why;
    // Nor inside: a refused package leaves nothing for a later open to mistake for a picture.
    EXPECT_EQ(FilesLeftBy(kSmallId), std::vector<std::string>{}) << c.why;
  }
  EXPECT_FALSE(fs::exists(fs::path(files->cacheRoot()).parent_path() / "escaped.txt"));
}

TEST_F(PackageLoadingTest, BoxesAndRegionImagesThatDisagreeWithTheDescriptionAreRefusedWhenPrepared) {
  GamePlayModel::zipKeySuffix = test::kTestSuffix;
  auto model = StartModel();
  // The small picture has areas 1 to 3 on a 2048 x 2048 canvas; its boxes, in any order, are
  // [1,12221,60,180,250,350, 2,24321,700,900,250,370, 3,40401,1400,1600,1500,1700].
  tools::RegionMap smaller;
  smaller.width = smaller.height = 1024;
  // Every pixel belongs to area 1. The image is valid in itself and wrong only in measuring 1024
  // where the picture needs 2048.
  smaller.ids.assign(size_t{1024} * 1024, 1);
  struct Case {
    const char* why;
    std::string entry;
    std::string bytes;
  };
  // A box is six numbers: area, pixel count, left, right, top, bottom, with both ends included.
  // Area 1 spans 60 to 180 and 250 to 350, so 121 x 101 = 12221 pixels, the most it can hold;
  // 99999 is therefore impossible. Since the ends are included, the last valid column of a
  // 2048-wide region is 2047, and a right edge of 2048 is one too far.
  const Case cases[] = {
      {"a length that is not a whole number of boxes", "b", "[1,12221,60,180,250,350,2]"},
      {"not an array", "b", R"({"1":[1,60,180,250,350]})"},
      {"not a number", "b", R"([1,12221,60,180,250,"x"])"},
      {"a box for an area the picture does not have", "b",
       "[1,12221,60,180,250,350,2,24321,700,900,250,370,3,40401,1400,1600,1500,1700,9,1,5,5,5,5]"},
      {"two boxes for one area, none for another", "b",
       "[1,12221,60,180,250,350,2,24321,700,900,250,370,2,24321,700,900,250,370]"},
      {"an area without a box", "b", "[1,12221,60,180,250,350,2,24321,700,900,250,370]"},
      {"a box past the region's right edge", "b",
       "[1,12221,60,180,250,350,2,24321,700,900,250,370,3,40401,1400,2048,1500,1700]"},
      {"a box above the region", "b",
       "[1,12221,60,180,-1,350,2,24321,700,900,250,370,3,40401,1400,1600,1500,1700]"},
      {"a box turned inside out", "b",
       "[1,12221,180,60,250,350,2,24321,700,900,250,370,3,40401,1400,1600,1500,1700]"},
      {"more pixels than the box holds", "b",
       "[1,99999,60,180,250,350,2,24321,700,900,250,370,3,40401,1400,1600,1500,1700]"},
      {"a region image of another size", std::string(kSmallId) + "_region", tools::EncodeRegionWebP(smaller)},
      {"a region image that is not an image", std::string(kSmallId) + "_region", "region"},
  };
  for (const auto& c : cases) {
    auto entries = SmallEntries(kSmallId);
    // Swaps the contents of the one named entry and leaves the rest valid, so the refusal can only
    // come from that entry.
    for (auto& entry : entries)
      if (entry.name == c.entry) entry.bytes = c.bytes;
    auto task = model->PrepareLevelForPlay(Picture(kSmallId, AsAsset(MakePackage(kSmallId, entries))));
    EXPECT_NE(FailureOf(task).find("CorruptedLevelDataException"), std::string::npos) << c.why;
    // This also prepares the next case: the loop does not clear the cache folder itself and relies
    // on each refusal leaving it empty.
    EXPECT_EQ(FilesLeftBy(kSmallId), std::vector<std::string>{}) << c.why;
  }

  // The boxes file is optional, and the real one passes.
  auto withoutBoxes = SmallEntries(kSmallId);
  // Relies on SmallEntries putting the boxes entry last; adding another entry after it would make
  // this remove the wrong one.
  withoutBoxes.pop_back();
  for (const auto& entries : {withoutBoxes, SmallEntries(kSmallId)}) {
    std::error_code ec;
    fs::remove_all(fs::path(files->cacheRoot()) / kSmallId, ec);
    auto task = model->PrepareLevelForPlay(Picture(kSmallId, AsAsset(MakePackage(kSmallId, entries))));
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(task.Result()->areas->size(), 3u) << entries.size();
  }
}

TEST_F(PackageLoadingTest, AStoredPictureWhoseCachedBoxesWentBadIsUnpackedAgain) {
  GamePlayModel::zipKeySuffix = test::kTestSuffix;
  const std::string address = AsAsset(MakePackage(kSmallId, SmallEntries(kSmallId)));
  {
    auto model = StartModel();
    auto task = model->PrepareLevelForPlay(Picture(kSmallId, address));
    ASSERT_TRUE(Finish(task));
    // Gives the record some progress to store, so that the second start can show it was kept.
    task.Result()->percentage = 40;
    auto save = model->SaveProgress(task.Result(), true);
    ASSERT_TRUE(Finish(save));
    // Done after the save, on the unpacked file in the cache. Five numbers are not a whole box of
    // six, so the file can no longer pass the check.
    std::ofstream(task.Result()->bboxFile, std::ios::trunc) << "[1,12221,60,180,250]";
  }
  // The next start reads the cached package as it reads a downloaded one, finds the boxes bad and
  // unpacks the package again, keeping the progress.
  auto model = StartModel();
  auto infos = std::make_shared<std::vector<std::shared_ptr<LevelInfoExtendable>>>();
  infos->push_back(Picture(kSmallId, address));
  // Registering must come before preparing: the new Picture carries no progress, and the stored 40
  // percent has to be found for it.
  ASSERT_TRUE(Finish(model->RegisterLevels(infos)));
  auto task = model->PrepareLevelForPlay((*infos)[0]);
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(task.Result()->percentage, 40);
  EXPECT_EQ(task.Result()->areas->size(), 3u);
  // The damaged file has been replaced by the one in the package, not just ignored.
  EXPECT_EQ(test::ReadWholeFile(task.Result()->bboxFile), test::SmallPicture().boxes);
}

TEST_F(PackageLoadingTest, AddressesThatAreNotWebOrAssetAddressesAreNeverRead) {
  auto model = StartModel();
  for (const std::string address : {"file:///etc/passwd", "", "ftp://example.com/a.zip", "aa_zip_missing.txt"}) {
    auto task = model->PrepareLevelForPlay(Picture(kSmallId, address));
    // Only a name starting with aa_zip_ is treated as an asset, and a missing one counts as a bad
    // package. The other addresses, the empty one included, fail as network errors.
    std::string expected = address.starts_with("aa_zip_") ? "CorruptedZipfileException" : "NetworkConnectionException";
    EXPECT_NE(FailureOf(task).find(expected), std::string::npos) << address;
  }
  // The same missing asset gave a CorruptedZipfileException in the loop. Getting
  // CorruptedLevelDataException here shows that the id, which would lead out of the cache folder,
  // is refused before the address is used.
  auto badId = model->PrepareLevelForPlay(Picture("../registry", "aa_zip_missing.txt"));
  EXPECT_NE(FailureOf(badId).find("CorruptedLevelDataException"), std::string::npos);
}

TEST_F(PackageLoadingTest, APackageDownloadsOverHttpsAndOpensAgainFromTheCache) {
  GamePlayModel::zipKeySuffix = test::kTestSuffix;
  tools::testing::TestServer server;
  tools::testing::WriteFile(server.root() / "files/zip/small.zip", MakePackage(kSmallId, SmallEntries(kSmallId)));
  // Swaps the scheme of the server's https address for http and keeps host, port and path. The
  // picture names a plain http address, yet the download has to reach the https server.
  const std::string httpAddress = "http://" + server.Url("/zip/small.zip").substr(std::string("https://").size());
  {
    auto model = StartModel();
    auto info = Picture(kSmallId, httpAddress);
    auto task = model->PrepareLevelForPlay(info);
    ASSERT_TRUE(Finish(task)) << "download";
    auto progress = task.Result();
    EXPECT_EQ(progress->plans->size(), 2u);
    EXPECT_EQ(server.server().CountFor("/zip/small.zip"), 1);
    // Real progress makes this a started picture, so the next start has a record to restore along
    // with the cached package.
    progress->percentage = 40;
    progress->previousOperation = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 3});
    auto save = model->SaveProgress(progress, true);
    ASSERT_TRUE(Finish(save));
    save.Result();
  }
  // A new start: the picture is registered, its progress and package come from the device.
  auto model = StartModel();
  auto infos = std::make_shared<std::vector<std::shared_ptr<LevelInfoExtendable>>>();
  infos->push_back(Picture(kSmallId, httpAddress));
  auto registered = model->RegisterLevels(infos);
  ASSERT_TRUE(Finish(registered));
  auto task = model->PrepareLevelForPlay((*infos)[0]);
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(task.Result()->percentage, 40);
  EXPECT_EQ(*task.Result()->previousOperation, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(task.Result()->areas->size(), 3u);
  // Still one request after the second open, so the package came from the cache.
  EXPECT_EQ(server.server().CountFor("/zip/small.zip"), 1);
}

TEST_F(PackageLoadingTest, APackageDownloadIsTriedOnceAtTheTopLevelOfTheQueue) {
  GamePlayModel::zipKeySuffix = test::kTestSuffix;
  tools::testing::TestServer server;
  tools::testing::WriteFile(server.root() / "files/zip/small.zip", MakePackage(kSmallId, SmallEntries(kSmallId)));
  // Level 5 is full: the package waits for a slot, however many images are waiting below it.
  std::vector<std::unique_ptr<net::EngineHttpRequest>> blockers;
  // Takes every slot of level 5. Each answer is held back for 60000 ms, far longer than the test
  // should need, so a slot comes free only when a blocker is disposed.
  for (int i = 0; i < queue.web->maxRunningPerPriority(); ++i) {
    blockers.push_back(queue.web->BuildRequest<net::EngineHttpRequest>(5));
    blockers.back()->url = server.Url("/slow/" + std::to_string(i));
    server.server().Script("/slow/" + std::to_string(i), {{.status = 200, .delayMs = 60000, .body = "x"}});
    blockers.back()->Run().Forget();
  }
  // Lets the blockers start and occupy their slots before the package is requested; otherwise it
  // could be sent ahead of them.
  player.StepFrames(2);
  auto model = StartModel();
  auto task = model->PrepareLevelForPlay(Picture(kSmallId, server.Url("/zip/small.zip")));
  player.StepFrames(5);
  EXPECT_FALSE(task.IsDone());
  // One pending request on level 5 shows that the package was queued there, and the server's count
  // of zero that it has not been sent.
  EXPECT_EQ(queue.web->pending(5), 1u);
  EXPECT_EQ(server.server().CountFor("/zip/small.zip"), 0);
  // Frees a single slot, which is enough for the waiting package to go out.
  blockers.front()->Dispose();
  ASSERT_TRUE(Finish(task));
  EXPECT_EQ(task.Result()->plans->size(), 2u);
  // The first blocker is disposed a second time here, so Dispose has to tolerate being repeated.
  for (auto& blocker : blockers) blocker->Dispose();

  // A failing server is not asked again: the load fails at once.
  server.server().Script("/zip/small.zip", {{.status = 503}});
  std::error_code ec;
  fs::remove_all(fs::path(files->cacheRoot()) / kSmallId, ec);
  // A different id, so nothing cached for the small picture can answer in place of the server.
  auto failed = model->PrepareLevelForPlay(Picture("1b7c2d4e-1f3a-4b5c-8d9e-0a1b2c3d4e5f", server.Url("/zip/small.zip")));
  EXPECT_NE(FailureOf(failed).find("NetworkConnectionException"), std::string::npos);
  // One request from the successful download plus one that got the 503; a retry would make it
  // three.
  EXPECT_EQ(server.server().CountFor("/zip/small.zip"), 2);
}

}  // namespace
}  // namespace data
