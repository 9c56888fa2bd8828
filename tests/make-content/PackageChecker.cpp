/*
 * Reads a finished package back and checks it in stages: the archive, detail.json, the region
 * image, the box list "b", the coloured image and the outline. The stages build on each other: the
 * entry bytes go into PackageFacts, detail.json yields the areas' colours and centres, and the
 * region image yields pixel boxes that are compared with those centres and with "b". Broken rules
 * are reported as GoogleTest failures, and a failure that would make later steps meaningless ends
 * the check early. Two further helpers try a wrong password and measure a JPEG.
 */
#include "tests/make-content/PackageChecker.h"

#include "platform/engine/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <csetjmp>
#include <cstdio>
#include <ctime>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <nlohmann/json.hpp>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>
#include <webp/decode.h>
#include <zip.h>

namespace {

// Empty pieces are kept, so "1,2," gives "1", "2" and "", and an empty text gives one empty piece.
// A stray separator thus reaches the number parsers and fails there instead of vanishing. The
// result is never an empty list.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return pieces;
    start = end + 1;
  }
}

// The whole text must be one number: "12x" stops at the x and is refused, and so is a value too
// large for long long. When the result is false, the value may still have been changed, so callers
// must not use it.
bool ParseInt(const std::string& text, long long& value) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;  // no signs are written
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// The digits after the point are counted before parsing: "12.34" has 5 - 2 - 1 = 2 and is
// accepted, "12.345" has 3 and is refused.
bool ParseCoordinate(const std::string& text, double& value) {
  size_t dot = text.find('.');
  if (dot != std::string::npos && text.size() - dot - 1 > 2) return false;  // at most two decimals
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// Capital digits are refused because colours are compared as text from here on; "#ABCDEF" and
// "#abcdef" would count as two keys.
bool LowerHexColor(const std::string& key) {
  return key.size() == 7 && key[0] == '#' && std::all_of(key.begin() + 1, key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

struct Box {
  long long pixels = 0;
  // The bounds are inclusive. The minima start above any canvas coordinate and the maxima below
  // zero, so the first pixel sets all four.
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

}  // namespace

// A file that cannot be read comes back as an empty string, the same as an empty file; callers
// notice it when they parse or decode the contents.
std::string ReadFile(const std::string& path) { return engine::ReadFile(path).value_or(std::string()); }

bool RefusesPassword(const std::string& zipPath, const std::string& password) {
  int error = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
  // An archive that does not open counts as not refused, so a missing or broken file fails the
  // caller's expectation instead of looking like a rejected password.
  if (!archive) return false;
  bool refused = true;
  zip_int64_t n = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_file_t* file = zip_fopen_index_encrypted(archive, static_cast<zip_uint64_t>(i), 0, password.c_str());
    if (!file) continue;
    // PKWARE's one-byte check lets about one wrong password in 256 through; the CRC then fails the read.
    char buffer[65536];
    zip_int64_t got;
    bool readAll = true;
    // The entry has to be read to its end, because the checksum can be compared only after the
    // last byte.
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
    }
    if (got < 0) readAll = false;
    if (zip_fclose(file) != 0) readAll = false;
    // One entry that reads completely is enough for the password to count as accepted.
    if (readAll) refused = false;
  }
  // Closes the archive without writing anything back.
  zip_discard(archive);
  return refused;
}

std::pair<int, int> JpegSize(const std::string& bytes) {
  struct Error {
    // Must stay the first member: the error handler gets a pointer to mgr and casts it to the
    // whole Error to reach the jump buffer.
    jpeg_error_mgr mgr;
    jmp_buf jump;
  };
  jpeg_decompress_struct cinfo;
  Error error;
  cinfo.err = jpeg_std_error(&error.mgr);
  // libjpeg's default handler ends the process. This one jumps back to the setjmp below, so a
  // damaged picture gives {0, 0} and the test program goes on.
  error.mgr.error_exit = [](j_common_ptr info) { longjmp(reinterpret_cast<Error*>(info->err)->jump, 1); };
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return {0, 0};
  }
  jpeg_create_decompress(&cinfo);
  // The decoder reads straight from the caller's string without copying it, so the string must
  // stay alive until decoding is finished. Empty input is an error in libjpeg and also ends as {0,
  // 0}.
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  std::vector<unsigned char> row(static_cast<size_t>(cinfo.output_width) * cinfo.output_components);
  // All rows are decoded, although only the size is wanted, so that a fatal error in the image
  // data is found too. jpeg_finish_decompress also treats unread rows as an error.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW r = row.data();
    jpeg_read_scanlines(&cinfo, &r, 1);
  }
  std::pair<int, int> size{static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height)};
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return size;
}

// A fatal assertion here leaves only this function, not the calling test. Facts not reached by
// then keep their earlier values, so a caller should start with a fresh PackageFacts.
void CheckPackage(const std::string& zipPath, const std::string& id, const std::string& password,
                  const std::string& sizeType, bool colored, PackageFacts& facts) {
  SCOPED_TRACE(zipPath);
  facts.width = sizeType == "wallpaper" ? 1080 : 2048;
  facts.height = sizeType == "wallpaper" ? 2180 : 2048;
  const int w = facts.width, h = facts.height;

  // The archive: exactly the expected entries, deflated, encrypted, with the fixed date, readable with the password.
  int error = 0;
  zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) {
    ADD_FAILURE() << "zip does not open, error " << error;
    return;
  }
  // tm_year counts from 1900 and tm_mon from 0, so 9 is the tenth month. Zip times carry no zone
  // and libzip reads them as local time; mktime does the same here, so the two agree in any time
  // zone.
  std::tm fixed{};
  fixed.tm_year = 2023 - 1900;
  fixed.tm_mon = 9;
  fixed.tm_mday = 1;
  fixed.tm_hour = 8;
  fixed.tm_isdst = -1;
  const time_t fixedTime = std::mktime(&fixed);
  zip_int64_t n = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st), 0);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE) << st.name;
    EXPECT_EQ(st.mtime, fixedTime) << st.name;
    // Recorded before the entry is opened, so the method is known even for an entry that the
    // password does not open.
    facts.encryptionMethods.push_back(st.encryption_method);
    zip_file_t* file = zip_fopen_index_encrypted(archive, static_cast<zip_uint64_t>(i), 0, password.c_str());
    if (!file) {
      ADD_FAILURE() << st.name << " does not open: " << zip_strerror(archive);
      continue;
    }
    std::string bytes(st.size, '\0');
    EXPECT_EQ(zip_fread(file, bytes.data(), st.size), static_cast<zip_int64_t>(st.size)) << st.name;
    EXPECT_EQ(zip_fclose(file), 0) << st.name;
    // The insertion fails for a name already present. The comparison of name sets below could not
    // show a duplicate.
    EXPECT_TRUE(facts.entries.emplace(st.name, bytes).second) << "twice: " << st.name;
  }
  zip_discard(archive);
  std::set<std::string> names;
  for (const auto& [name, bytes] : facts.entries) names.insert(name);
  std::set<std::string> expected{"detail.json", id + "_origin", id + "_region", "b"};
  if (colored) expected.insert(id + "_colored");
  EXPECT_EQ(names, expected);
  // Later steps look entries up with operator[], which would quietly create an empty one for a
  // missing name.
  if (names != expected) return;

  // detail.json by its grammar.
  nlohmann::json detail = nlohmann::json::parse(facts.entries["detail.json"]);
  EXPECT_TRUE(detail.at("center").is_string());
  EXPECT_EQ(detail.at("plans").size(), 1u);
  EXPECT_EQ(detail.at("indices").size(), 1u);
  std::map<std::string, long long> keyNumber;
  std::set<long long> numbers;
  // A piece looks like "#1f2e3d:1", a colour key and its number. Both must be unique.
  for (const auto& piece : Split(detail["indices"][0].get<std::string>(), '|')) {
    auto colon = piece.find(':');
    ASSERT_NE(colon, std::string::npos) << piece;
    std::string key = piece.substr(0, colon);
    long long number = 0;
    ASSERT_TRUE(ParseInt(piece.substr(colon + 1), number)) << piece;
    EXPECT_TRUE(LowerHexColor(key)) << piece;
    EXPECT_TRUE(keyNumber.emplace(key, number).second) << "key twice: " << piece;
    EXPECT_TRUE(numbers.insert(number).second) << "number twice: " << piece;
  }
  facts.plans = static_cast<int>(keyNumber.size());
  EXPECT_GE(facts.plans, 1);
  EXPECT_LE(facts.plans, 149);
  EXPECT_EQ(*numbers.begin(), 1);
  // The numbers are distinct and there are facts.plans of them, so a smallest of 1 and a largest
  // of facts.plans mean that they run from 1 without a gap.
  EXPECT_EQ(*numbers.rbegin(), facts.plans);

  std::map<long long, std::string> planOfArea;  // area id -> colour key
  std::set<std::string> plannedKeys;
  // A piece such as "3,7,12#ffffff" splits at the hash into the area ids 3, 7 and 12 and the key
  // "#ffffff", which keeps its hash to match keyNumber.
  for (const auto& piece : Split(detail["plans"][0].get<std::string>(), '|')) {
    auto hash = piece.find('#');
    ASSERT_NE(hash, std::string::npos) << piece;
    std::string key = piece.substr(hash);
    EXPECT_TRUE(keyNumber.count(key)) << "plan colour is no key: " << piece;
    EXPECT_TRUE(plannedKeys.insert(key).second) << "two plans for " << key;
    for (const auto& text : Split(piece.substr(0, hash), ',')) {
      long long areaId = 0;
      ASSERT_TRUE(ParseInt(text, areaId)) << piece;
      EXPECT_TRUE(planOfArea.emplace(areaId, key).second) << "area " << areaId << " in two plans";
    }
  }
  // Planned keys are unique and were each looked up in keyNumber, so equal sizes mean that no
  // colour is without a plan.
  EXPECT_EQ(plannedKeys.size(), keyNumber.size());

  struct Centre {
    double x, y;
    long long fontSize;
  };
  std::map<long long, Centre> centres;
  // A piece has four fields: area id, x, y and font size, for example "12,300.5,410.25,24".
  for (const auto& piece : Split(detail["center"].get<std::string>(), '|')) {
    auto parts = Split(piece, ',');
    ASSERT_EQ(parts.size(), 4u) << piece;
    long long areaId = 0, fontSize = 0;
    double x = 0, y = 0;
    ASSERT_TRUE(ParseInt(parts[0], areaId) && ParseCoordinate(parts[1], x) && ParseCoordinate(parts[2], y) &&
                ParseInt(parts[3], fontSize))
        << piece;
    EXPECT_GE(areaId, 1);
    // The region image stores an id in two colour bytes, which can hold no more than 65535; 0 is
    // kept for pixels without an area.
    EXPECT_LE(areaId, 65535);
    EXPECT_GE(fontSize, 5);
    EXPECT_LE(fontSize, 120);
    EXPECT_TRUE(centres.emplace(areaId, Centre{x, y, fontSize}).second) << "centre twice: " << areaId;
  }
  facts.areas = static_cast<int>(centres.size());
  EXPECT_LE(facts.areas, 16383);
  EXPECT_EQ(centres.size(), planOfArea.size());
  for (const auto& [areaId, key] : planOfArea) EXPECT_TRUE(centres.count(areaId)) << "plan names unknown area " << areaId;

  // The region image decodes to exactly the areas detail.json names.
  const std::string& region = facts.entries[id + "_region"];
  int rw = 0, rh = 0;
  ASSERT_TRUE(WebPGetInfo(reinterpret_cast<const uint8_t*>(region.data()), region.size(), &rw, &rh));
  EXPECT_EQ(rw, w);
  EXPECT_EQ(rh, h);
  // Repeats the size check as a fatal one, because the pixel loop indexes the decoded buffer by w
  // and h and would read outside a smaller image.
  ASSERT_TRUE(rw == w && rh == h);
  std::unique_ptr<uint8_t, decltype(&WebPFree)> rgba(
      WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(region.data()), region.size(), &rw, &rh), WebPFree);
  ASSERT_TRUE(rgba);
  std::map<long long, Box> boxes;
  std::vector<uint16_t> ids(static_cast<size_t>(w) * h);
  // Bad pixels are counted and reported once; a failure for each could produce millions of
  // messages.
  long long badPixels = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = rgba.get() + (static_cast<size_t>(y) * w + x) * 4;
      if (p[3] == 0) {
        if (p[0] || p[1] || p[2]) ++badPixels;
        continue;
      }
      // Green is the high byte and blue the low one: green 1 and blue 44 give 1 * 256 + 44 = 300.
      long long areaId = p[1] * 256 + p[2];
      if (p[3] != 255 || p[0] != 0 || areaId == 0) {
        ++badPixels;
        continue;
      }
      ids[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>(areaId);
      Box& b = boxes[areaId];
      ++b.pixels;
      b.minX = std::min(b.minX, x);
      b.maxX = std::max(b.maxX, x);
      b.minY = std::min(b.minY, y);
      b.maxY = std::max(b.maxY, y);
    }
  }
  EXPECT_EQ(badPixels, 0) << "pixels that are neither (0,0,0,0) nor (0,g,b,255) with an id";
  std::set<long long> regionIds, centreIds;
  for (const auto& [areaId, box] : boxes) regionIds.insert(areaId);
  for (const auto& [areaId, centre] : centres) centreIds.insert(areaId);
  EXPECT_EQ(regionIds, centreIds);
  for (const auto& [areaId, c] : centres) {
    // Cutting off the fraction gives the pixel that contains the point, so 300.75 falls in column
    // 300. The bounds are asserted before ids is indexed.
    int x = static_cast<int>(c.x), y = static_cast<int>(c.y);
    ASSERT_TRUE(x >= 0 && y >= 0 && x < w && y < h) << "centre of " << areaId << " off the canvas";
    EXPECT_EQ(ids[static_cast<size_t>(y) * w + x], areaId) << "centre outside its area";
  }

  // "b": one exact box per area, in the order the game would compute them.
  nlohmann::json b = nlohmann::json::parse(facts.entries["b"]);
  ASSERT_TRUE(b.is_array());
  ASSERT_EQ(b.size(), boxes.size() * 6);
  std::vector<long long> order;
  for (const auto& [areaId, box] : boxes) order.push_back(areaId);
  // The differences are taken without adding 1, although the bounds are inclusive. A filled 10 by
  // 10 square gives 9 * 9 - 100 = -19, not 0. The order depends on this exact formula, so changing
  // it here alone would break the comparison.
  auto unfill = [&](long long a) {
    const Box& x = boxes[a];
    return static_cast<long long>(x.maxY - x.minY) * (x.maxX - x.minX) - x.pixels;
  };
  // Areas that fill their box best come first. The ids start in ascending order and the sort is
  // stable, so equal values stay in id order.
  std::stable_sort(order.begin(), order.end(), [&](long long a, long long c) { return unfill(a) < unfill(c); });
  for (size_t k = 0; k < order.size(); ++k) {
    const Box& x = boxes[order[k]];
    std::vector<long long> want{order[k], x.pixels, x.minX, x.maxX, x.minY, x.maxY};
    std::vector<long long> got;
    for (size_t j = 0; j < 6; ++j) got.push_back(b[k * 6 + j].get<long long>());
    EXPECT_EQ(got, want) << "box " << k;
  }

  // The coloured image: opaque, the canvas size, each area's number sits on its plan colour.
  if (colored) {
    const std::string& image = facts.entries[id + "_colored"];
    WebPBitstreamFeatures features;
    ASSERT_EQ(WebPGetFeatures(reinterpret_cast<const uint8_t*>(image.data()), image.size(), &features), VP8_STATUS_OK);
    EXPECT_EQ(features.width, w);
    EXPECT_EQ(features.height, h);
    EXPECT_FALSE(features.has_alpha);
    int cw = 0, ch = 0;
    std::unique_ptr<uint8_t, decltype(&WebPFree)> rgb(
        WebPDecodeRGB(reinterpret_cast<const uint8_t*>(image.data()), image.size(), &cw, &ch), WebPFree);
    ASSERT_TRUE(rgb);
    for (const auto& [areaId, c] : centres) {
      if (c.fontSize < 8) continue;  // lossy coding blurs the smallest areas
      const uint8_t* p = rgb.get() + (static_cast<size_t>(c.y) * w + static_cast<size_t>(c.x)) * 3;
      // The hash is dropped and the rest read as one hexadecimal number, then cut into bytes:
      // "#1f2e3d" gives 31, 46 and 61.
      unsigned value = static_cast<unsigned>(std::stoul(planOfArea[areaId].substr(1), nullptr, 16));
      int want[3] = {static_cast<int>(value >> 16), static_cast<int>((value >> 8) & 255), static_cast<int>(value & 255)};
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], want[k], 24) << "area " << areaId << " channel " << k;
    }
  }

  // The outline: one page of the canvas size in points, line art only.
  const std::string& pdf = facts.entries[id + "_origin"];
  // Poppler works on the given bytes without copying them, so the entry in facts must outlive the
  // document.
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  ASSERT_TRUE(document);
  ASSERT_EQ(document->pages(), 1);
  std::unique_ptr<poppler::page> page(document->create_page(0));
  ASSERT_TRUE(page);
  poppler::rectf rect = page->page_rect();
  EXPECT_DOUBLE_EQ(rect.width(), w);
  EXPECT_DOUBLE_EQ(rect.height(), h);
  EXPECT_TRUE(document->fonts().empty()) << "the outline holds text";
  EXPECT_EQ(pdf.find("/Image"), std::string::npos) << "the outline holds a raster image";
}
