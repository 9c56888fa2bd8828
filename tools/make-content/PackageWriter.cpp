/*
 * Turns a region map and its picture description into the JSON texts of a package, and packs named
 * byte strings into an encrypted zip. The two text makers depend on nothing but their arguments
 * and order their output explicitly. The archive is built in two phases: each entry is first
 * registered as a callback source, then zip_close pulls the bytes through those callbacks while it
 * compresses and encrypts. The result goes to a temporary file that takes the final name once
 * everything has succeeded.
 */
#include "tools/make-content/PackageWriter.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <map>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>
#include <zip.h>

#include "core/Utils.h"

namespace tools {

namespace {

// At most two decimals, no trailing zeros, "." whatever the locale.
std::string FormatCoordinate(double value) {
  // Room for a sign, the point, two decimals and 28 integer digits.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  // Precision 2 always writes a point, so stripping zeros stops there at the latest: 12.50 becomes
  // "12.5", and 100.00 becomes "100." and then "100", keeping its integer zeros.
  std::string text(buffer, end);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// Every entry is dated 2023-10-01 08:00:00. Zip stores local date fields, and libzip turns a time into them
// with the local time zone, so the instant is the one that reads as 08:00 here.
time_t FixedEntryTime() {
  std::tm t{};
  t.tm_year = 2023 - 1900;
  t.tm_mon = 9;
  t.tm_mday = 1;
  t.tm_hour = 8;
  // With -1, mktime works out whether summer time applies on that date; a fixed 0 would move the
  // hour by one in zones where it does.
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// An entry's bytes as a libzip source whose own modification time is the fixed one. libzip 1.7 derives the
// check byte of a PKWARE-encrypted entry from the source's time, not from the time set on the entry; a
// buffer source would carry "now" and give an archive other readers refuse with the right password.
struct EntrySource {
  // Borrowed from the PackageEntry, so the caller's entries must stay alive and unchanged while
  // libzip reads.
  const std::string* bytes = nullptr;
  size_t offset = 0;
  time_t mtime = 0;
  zip_error_t error;

  static zip_int64_t Callback(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
    auto* self = static_cast<EntrySource*>(user);
    switch (command) {
      case ZIP_SOURCE_OPEN:
        // Rewinding on open lets libzip read the source again from the start.
        self->offset = 0;
        return 0;
      case ZIP_SOURCE_READ: {
        // Clipped to what is left, so a 10-byte entry read in blocks of 8 returns 8, then 2, then
        // 0, which means end of data.
        size_t n = std::min<size_t>(length, self->bytes->size() - self->offset);
        std::memcpy(data, self->bytes->data() + self->offset, n);
        self->offset += n;
        return static_cast<zip_int64_t>(n);
      }
      case ZIP_SOURCE_CLOSE:
        return 0;
      case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) return -1;
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // The valid mask tells libzip which fields are filled in; without the time flag it would
        // disregard mtime.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        st->size = self->bytes->size();
        st->mtime = self->mtime;
        return sizeof(zip_stat_t);
      }
      case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&self->error, data, length);
      case ZIP_SOURCE_FREE:
        // Nothing to release here: WritePackageZip owns this object through a unique_ptr.
        return 0;
      case ZIP_SOURCE_SUPPORTS:
        // The -1 ends the argument list. No seek command is offered, so libzip treats the source
        // as sequential.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
      default:
        zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
  }
};

}  // namespace

std::string PackagePassword(const std::string& id, const std::string& keySuffix) {
  // The app opens a package with the same digest.
  return core::Utils::ToMD5String(id + keySuffix);
}

bool ValidKeySuffix(const std::string& keySuffix) {
  return keySuffix.size() == 16 && std::all_of(keySuffix.begin(), keySuffix.end(), [](char c) {
           // Explicit ranges keep the test to ASCII, whereas std::isalnum would follow the locale.
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
         });
}

std::string MakeDetailJson(const RegionMap& map, const PictureDescription& picture) {
  // The map's key order gives the palette order. With areas 1 and 3 in "#ff0000" and area 2 in
  // "#0000ff", later in the palette, plans is "1,3#ff0000|2#0000ff" and indices is
  // "#ff0000:1|#0000ff:2".
  std::map<int, std::vector<int>> byColor;  // palette index -> area ids, ascending
  for (const auto& a : map.areas) byColor[a.color].push_back(a.id);
  if (byColor.size() > 149) throw std::runtime_error(picture.name + ": more than 149 colours in use");
  if (map.areas.size() > 16383) throw std::runtime_error(picture.name + ": more than 16383 areas");
  std::string indices, plans, center;
  int number = 0;
  for (const auto& [color, ids] : byColor) {
    // Counts colours in use, so a palette entry without areas leaves no gap in the numbering.
    ++number;
    const std::string& key = picture.palette[color];
    if (!indices.empty()) indices += '|';
    indices += key + ":" + std::to_string(number);
    if (!plans.empty()) plans += '|';
    for (size_t i = 0; i < ids.size(); ++i) {
      if (i) plans += ',';
      plans += std::to_string(ids[i]);
    }
    plans += key;
  }
  for (const auto& a : map.areas) {
    if (!center.empty()) center += '|';
    center += std::to_string(a.id) + "," + FormatCoordinate(a.centerX) + "," + FormatCoordinate(a.centerY) + "," +
              std::to_string(a.fontSize);
  }
  // ordered_json keeps the insertion order of the keys; plain json would sort them by name.
  nlohmann::ordered_json detail;
  detail["center"] = center;
  detail["plans"] = nlohmann::ordered_json::array({plans});
  detail["indices"] = nlohmann::ordered_json::array({indices});
  return detail.dump();
}

std::string MakeBoxes(const RegionMap& map) {
  std::vector<const Area*> order;
  for (const auto& a : map.areas) order.push_back(&a);
  auto unfill = [](const Area* a) {
    // Pixels of the bounding box that the area does not cover: with x from 10 to 20, y from 0 to 5
    // and 30 pixels this is 5 * 10 - 30 = 20. The product is taken in 64 bits.
    return static_cast<int64_t>(a->maxY - a->minY) * (a->maxX - a->minX) - a->pixelCount;
  };
  std::sort(order.begin(), order.end(), [&](const Area* a, const Area* b) {
    int64_t ua = unfill(a), ub = unfill(b);
    // std::sort is not stable, so the id settles ties and keeps the output repeatable.
    return ua != ub ? ua < ub : a->id < b->id;
  });
  nlohmann::json boxes = nlohmann::json::array();
  for (const Area* a : order) {
    // The values go into one flat array, six in a row per area, with maxX before minY.
    for (int64_t v : {int64_t{a->id}, a->pixelCount, int64_t{a->minX}, int64_t{a->maxX}, int64_t{a->minY},
                      int64_t{a->maxY}})
      boxes.push_back(v);
  }
  return boxes.dump();
}

void WritePackageZip(const std::filesystem::path& path, const std::vector<PackageEntry>& entries,
                     const std::string& password, const std::string& encryption) {
  zip_uint16_t method = encryption == "pkware" ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256;
  if (encryption != "pkware" && encryption != "aes256")
    throw std::runtime_error("unknown encryption \"" + encryption + "\"");
  // The 1 asks about encrypting rather than decrypting.
  if (!zip_encryption_method_supported(method, 1))
    throw std::runtime_error("this libzip cannot write " + encryption + " encryption");
  std::filesystem::path temp = path;
  temp += ".tmp";
  std::error_code ignored;
  // ZIP_EXCL refuses an existing file, so a leftover from an interrupted run has to go first.
  std::filesystem::remove(temp, ignored);
  int error = 0;
  zip_t* archive = zip_open(temp.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  if (!archive) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    std::string message = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw std::runtime_error(temp.string() + ": " + message);
  }
  auto fail = [&](const std::string& what) {
    // The message must be copied before zip_discard frees the archive that holds it.
    std::string message = what + ": " + zip_strerror(archive);
    zip_discard(archive);
    std::filesystem::remove(temp, ignored);
    throw std::runtime_error(path.string() + ": " + message);
  };
  const time_t mtime = FixedEntryTime();
  // The entries and their sources outlive zip_close, which is when libzip reads them.
  std::vector<std::unique_ptr<EntrySource>> sources;
  for (const auto& entry : entries) {
    auto state = std::make_unique<EntrySource>();
    state->bytes = &entry.bytes;
    state->mtime = mtime;
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, EntrySource::Callback, state.get());
    if (!source) fail(entry.name);
    // Moving the pointer, even when the vector grows, leaves the object at the address libzip was
    // given.
    sources.push_back(std::move(state));
    zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_GUESS);
    if (index < 0) {
      // A successful zip_file_add takes over the source, so it is freed by hand on this path
      // alone.
      zip_source_free(source);
      fail(entry.name);
    }
    auto i = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 0) < 0 ||
        zip_file_set_encryption(archive, i, method, password.c_str()) < 0 ||
        zip_file_set_mtime(archive, i, mtime, 0) < 0)
      fail(entry.name);
  }
  if (zip_close(archive) < 0) fail("writing");
  // The temporary file lies in the same folder, so the rename does not have to cross file systems.
  std::filesystem::rename(temp, path);
}

}  // namespace tools
