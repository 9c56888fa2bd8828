// The package reader against archives made by other tools: 7-Zip's AES mode
// writes AE-2 entries with a zero CRC (the authentication code is the check),
// libzip writes AE-2 with a CRC, AE-1 entries have both, and the traditional
// encryption has only the CRC. Each check must hold on its own kind of entry,
// and the caps on a package's size must hold whatever its directory claims.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "data/package/WinZipAes.h"
#include "data/package/ZipReader.h"
#include "tests/data/PictureDataFixture.h"
#include "tools/make-content/PackageWriter.h"

namespace data {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "746385388887c43f2a977af200f44138";

uint32_t Get32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return v;
}
uint16_t Get16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}
void Put32(std::string& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// Where each entry's headers and stored data lie, from the archive's central directory.
struct Layout {
  size_t central;      // its central header
  size_t local;        // its local header
  size_t data;         // first stored byte
  size_t storedBytes;  // with the salt, verifier and code of an AES entry
};
std::vector<Layout> LayoutOf(const std::string& zip) {
  size_t end = zip.rfind(std::string("PK\x05\x06", 4));
  std::vector<Layout> layout;
  size_t at = Get32(zip, end + 16);
  for (int k = 0, n = Get16(zip, end + 10); k < n; ++k) {
    Layout entry{at, Get32(zip, at + 42), 0, Get32(zip, at + 20)};
    entry.data = entry.local + 30 + Get16(zip, entry.local + 26) + Get16(zip, entry.local + 28);
    layout.push_back(entry);
    at += 46 + Get16(zip, at + 28) + Get16(zip, at + 30) + Get16(zip, at + 32);
  }
  return layout;
}

// The same archive with its AES entries marked AE-1. The two versions differ only in that mark and in
// what the CRC field means (AE-1: the CRC of the data, AE-2: nothing, often zero); libzip writes AE-2
// with a real CRC, so marking its entries gives sound AE-1 entries, as WinZip writes for larger files.
std::string AsAe1(std::string zip) {
  auto mark = [&](size_t extra, size_t extraBytes) {
    for (size_t at = extra; at + 4 <= extra + extraBytes; at += 4 + Get16(zip, at + 2))
      if (Get16(zip, at) == 0x9901) zip[at + 4] = 1, zip[at + 5] = 0;
  };
  for (const Layout& entry : LayoutOf(zip)) {
    mark(entry.central + 46 + Get16(zip, entry.central + 28), Get16(zip, entry.central + 30));
    mark(entry.local + 30 + Get16(zip, entry.local + 26), Get16(zip, entry.local + 28));
  }
  return zip;
}

class ZipReaderTest : public ::testing::Test {
 protected:
  ZipReaderTest() {
    std::random_device rd;
    root_ = fs::temp_directory_path() / ("brindlemere-zip-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(root_);
  }
  ~ZipReaderTest() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  // Text that deflates, noise that the archivers store as it is, and a short entry. (Each is 20 bytes or
  // more: below that, writers mark an entry AE-2 without a CRC whatever they do for the others.)
  std::vector<tools::PackageEntry> Entries() {
    std::string noise(5000, '\0');
    uint32_t seed = 99;
    for (auto& ch : noise) ch = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    std::string text;
    for (int i = 0; i < 2000; ++i) text += std::to_string(i) + ",";
    return {{"detail.json", text}, {"x_region", noise}, {"b", "[1,2,3,4,5,6,7,8,9,10,11,12]"}};
  }

  std::string SevenZip(const std::vector<tools::PackageEntry>& entries, const std::string& switches) {
    return test::SevenZipArchive(root_ / ("7z" + std::to_string(counter_++)), entries, switches);
  }
  std::string Libzip(const std::vector<tools::PackageEntry>& entries, const std::string& encryption) {
    fs::path out = root_ / ("libzip" + std::to_string(counter_++) + ".zip");
    tools::WritePackageZip(out, entries, kPassword, encryption);
    return test::ReadWholeFile(out);
  }

  fs::path Folder() { return root_ / ("unpacked" + std::to_string(counter_++)); }
  static std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder.parent_path()))
      if (!entry.is_directory() && entry.path().string().starts_with(folder.string() + "/"))
        found.push_back(entry.path().string());
    for (const auto& entry : fs::directory_iterator(folder.parent_path()))
      if (entry.path().filename().string().starts_with(".")) found.push_back(entry.path().string());
    return found;
  }

  fs::path root_;
  int counter_ = 0;
};

struct Kind {
  const char* why;
  std::string zip;
  int aesVersion;  // of the entries, as the directory says
};

TEST_F(ZipReaderTest, PackagesFromOtherArchiversUnpackWithEveryEntryChecked) {
  const auto entries = Entries();
  const std::string pw = std::string(" -p") + kPassword;
  const Kind kinds[] = {
      {"7-Zip AES-256", SevenZip(entries, "-mem=AES256" + pw), 2},
      {"7-Zip AES-128", SevenZip(entries, "-mem=AES128" + pw), 2},
      {"7-Zip AES-256, nothing compressed", SevenZip(entries, "-mem=AES256 -mx0" + pw), 2},
      {"7-Zip traditional encryption", SevenZip(entries, "-mem=ZipCrypto" + pw), 0},
      {"libzip AES-256", Libzip(entries, "aes256"), 2},
      {"AE-1", AsAe1(Libzip(entries, "aes256")), 1},
      {"libzip traditional encryption", Libzip(entries, "pkware"), 0},
  };
  for (const auto& kind : kinds) {
    for (const auto& entry : WinZipAes::ReadDirectory(kind.zip)) EXPECT_EQ(entry.aesVersion, kind.aesVersion) << kind.why;
    const fs::path folder = Folder();
    std::vector<std::string> written;
    ASSERT_NO_THROW(written = ZipReader::ExtractToFolder(kind.zip, folder.string(), kPassword)) << kind.why;
    EXPECT_EQ(written.size(), entries.size()) << kind.why;
    for (const auto& e : entries) EXPECT_EQ(test::ReadWholeFile(folder / e.name), e.bytes) << kind.why << " " << e.name;
  }
}

TEST_F(ZipReaderTest, AChangedByteOrAWrongPasswordIsRefusedWhateverChecksTheEntry) {
  const auto entries = Entries();
  const std::string pw = std::string(" -p") + kPassword;
  const Kind kinds[] = {
      {"7-Zip AES-256", SevenZip(entries, "-mem=AES256" + pw), 2},
      {"7-Zip AES-256, nothing compressed", SevenZip(entries, "-mem=AES256 -mx0" + pw), 2},
      {"AE-1", AsAe1(Libzip(entries, "aes256")), 1},
      {"libzip traditional encryption", Libzip(entries, "pkware"), 0},
  };
  for (const auto& kind : kinds) {
    const auto layout = LayoutOf(kind.zip);
    ASSERT_EQ(layout.size(), entries.size()) << kind.why;
    for (size_t k = 0; k < layout.size(); ++k) {
      // Inside the encrypted data, and an AES entry's last byte, in its authentication code. (The last
      // byte of a traditional entry may be the unused end of the last deflate byte.)
      std::vector<size_t> places{layout[k].data + layout[k].storedBytes / 2};
      if (kind.aesVersion != 0) places.push_back(layout[k].data + layout[k].storedBytes - 1);
      for (size_t at : places) {
        std::string changed = kind.zip;
        changed[at] ^= 0x20;
        const fs::path folder = Folder();
        EXPECT_THROW(ZipReader::ExtractToFolder(changed, folder.string(), kPassword), ZipReadException)
            << kind.why << ", entry " << entries[k].name << ", byte " << at;
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{}) << kind.why;
      }
    }
    const fs::path folder = Folder();
    EXPECT_THROW(ZipReader::ExtractToFolder(kind.zip, folder.string(), "00000000000000000000000000000000"),
                 ZipReadException)
        << kind.why;
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{}) << kind.why;
  }
}

TEST_F(ZipReaderTest, CrcsAreStillCheckedWhereTheEntryHasThem) {
  // The authentication code covers the data, not the CRC field: an AE-1 or traditional entry whose CRC
  // does not match its data is damaged even when the code is right. An AE-2 entry's CRC is not read.
  const auto entries = Entries();
  const Kind kinds[] = {
      {"AE-1", AsAe1(Libzip(entries, "aes256")), 1},
      {"libzip traditional encryption", Libzip(entries, "pkware"), 0},
      {"7-Zip AES-256", SevenZip(entries, std::string("-mem=AES256 -p") + kPassword), 2},
      {"libzip AES-256", Libzip(entries, "aes256"), 2},
  };
  for (const auto& kind : kinds) {
    std::string changed = kind.zip;
    for (const Layout& entry : LayoutOf(changed)) {
      const uint32_t wrong = Get32(changed, entry.central + 16) ^ 0x5a5a5a5au;
      Put32(changed, entry.central + 16, wrong);
      Put32(changed, entry.local + 14, wrong);
    }
    const fs::path folder = Folder();
    if (kind.aesVersion == 2) {
      EXPECT_NO_THROW(ZipReader::ExtractToFolder(changed, folder.string(), kPassword)) << kind.why;
    } else {
      EXPECT_THROW(ZipReader::ExtractToFolder(changed, folder.string(), kPassword), ZipReadException) << kind.why;
      EXPECT_EQ(FilesIn(folder), std::vector<std::string>{}) << kind.why;
    }
  }
}

TEST_F(ZipReaderTest, PackagesPastTheCapsAreRefusedWhateverTheirDirectoryClaims) {
  const ZipLimits limits{.maxEntries = 3, .maxUnpackedBytes = 10000};
  const std::string zeros(20000, '\0');
  const std::string pw = std::string(" -p") + kPassword;
  // A directory that understates the unpacked size of every entry: only counting what is written holds.
  auto understated = [](std::string zip) {
    for (const Layout& entry : LayoutOf(zip)) {
      Put32(zip, entry.central + 24, 100);
      Put32(zip, entry.local + 22, 100);
    }
    return zip;
  };
  struct Case {
    const char* why;
    std::string zip;
  };
  const Case cases[] = {
      {"more entries than allowed", Libzip({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}}, "aes256")},
      {"one entry larger than allowed", Libzip({{"a", zeros}}, "aes256")},
      {"entries larger than allowed together", Libzip({{"a", zeros.substr(0, 6000)}, {"b", zeros.substr(0, 6000)}}, "pkware")},
      {"an understated size, libzip reading", understated(Libzip({{"a", zeros}}, "aes256"))},
      {"an understated size, AE-2", understated(SevenZip({{"a", zeros}}, "-mem=AES256" + pw))},
  };
  for (const auto& c : cases) {
    const fs::path folder = Folder();
    EXPECT_THROW(ZipReader::ExtractToFolder(c.zip, folder.string(), kPassword, limits), ZipReadException) << c.why;
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{}) << c.why;
  }
  const fs::path folder = Folder();
  EXPECT_NO_THROW(ZipReader::ExtractToFolder(Libzip({{"a", zeros.substr(0, 5000)}, {"b", zeros.substr(0, 5000)}}, "aes256"),
                                             folder.string(), kPassword, limits));
}

}  // namespace
}  // namespace data
