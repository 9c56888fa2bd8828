/*
 * Turns dates, colours, digests, device facts and box files into the plain values other code
 * stores or sends, and runs image saves one at a time. Most functions are independent and keep no
 * state; readers of the device, locale and preferences ask the engine layer or JavaUtil on each
 * call and fall back to a fixed or derived answer. The exception is the save queue, whose tail
 * lives in `lastSave`: each save waits for the one requested before it. The box reader does its
 * file work on a worker and hands the text to ParseBBoxes.
 */
#include "core/Utils.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/placeholders/JavaUtil.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Device.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace core {

// The completion of the most recently requested save, which the next request waits for; empty
// until the first request.
std::optional<engine::CompletionSource<>> Utils::lastSave;

namespace {

std::string Two(int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

std::string Upper(std::string s) {
  // The cast to unsigned char matters for bytes above 0x7F: std::toupper is undefined for negative
  // values, which a signed char would give.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The platform's ASCII encoding: every UTF-16 unit above 0x7F becomes '?'.
std::string ToAscii(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The lead byte tells how many bytes the character takes: "é" is C3 A9, so length 2 and one
    // '?'. A stray continuation byte counts as 1, so the loop still moves on.
    int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    out += length == 4 ? "??" : "?";  // beyond U+FFFF a code point takes two UTF-16 units
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

// Only the date is kept, as in "03/07/2024"; reading it back through TryParseDate gives midnight
// of that day.
std::string Utils::DateTimeToString(const engine::DateTime& date) {
  return Two(date.Month()) + "/" + Two(date.Day()) + "/" + std::to_string(date.Year());
}

std::string Utils::DateTimeNowToString() { return DateTimeToString(engine::DateTime::Now()); }

std::optional<engine::DateTime> Utils::TryParseDate(const std::string& text) {
  // Groups 1 to 3 are month, day and year, 4 to 6 the optional time, 7 the AM/PM mark. The digit
  // counts are bounded, so the std::stoi calls below cannot overflow.
  static const std::regex pattern(
      R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?(?: (AM|PM))?)?$)");
  std::smatch m;
  if (!std::regex_match(text, m, pattern)) return std::nullopt;
  int hour = m[4].matched ? std::stoi(m[4]) : 0;
  int minute = m[5].matched ? std::stoi(m[5]) : 0;
  int second = m[6].matched ? std::stoi(m[6]) : 0;
  if (m[7].matched) {
    // The 12-hour form always carries seconds.
    if (!m[6].matched || hour < 1 || hour > 12) return std::nullopt;
    // The remainder sends 12 to 0 first: 12 AM gives 0, 12 PM gives 12, 3 PM gives 15.
    hour = hour % 12 + (m[7] == "PM" ? 12 : 0);
  }
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // The pattern admits texts such as "13/45/2024", so an out_of_range from FromParts is taken as
  // text that is no date.
  try {
    return engine::DateTime::FromParts(std::stoi(m[3]), std::stoi(m[1]), std::stoi(m[2]), hour, minute, second,
                                       engine::DateTimeKind::Local);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

engine::DateTime Utils::StringToDateTime(const std::string& text) {
  if (auto date = TryParseDate(text)) return *date;
  engine::Log("Invalid time string format !!");
  return engine::DateTime::Now();
}

engine::DateTime Utils::GetDateFromPlayerPref(const std::string& key) {
  auto& prefs = engine::Prefs::Get();
  // A missing key reads as now, so a caller measuring elapsed time, such as
  // LogService::UpdateLastDay, sees none on its first run.
  if (!prefs.HasKey(key)) return engine::DateTime::Now();
  return StringToDateTime(prefs.GetString(key));
}

void Utils::SaveCurrentDateToPlayerPref(const std::string& key) {
  engine::Prefs::Get().SetString(key, DateTimeNowToString());
}

int64_t Utils::ConvertDateTime(const engine::DateTime& localTime) { return localTime.ToUnixMillis(); }

std::string Utils::GetTimeZoneOffsetHours() {
  int64_t nowSeconds = engine::Clocks::Wall().NowUnixMillis() / 1000;
  int offset = engine::Clocks::Zone().OffsetSecondsAt(nowSeconds);
  // An offset of 19800 seconds (five and a half hours) gives "5", and -12600 gives "-3".
  std::string text = std::to_string(offset / 3600);  // whole hours, towards zero
  engine::Log("Local timezone: " + text);
  return text;
}

std::string Utils::ToMD5String(const std::string& input) {
  // The digest covers the ASCII form, so "é" is hashed as "?". Hashing the UTF-8 bytes instead
  // would change the result for every text with such characters.
  std::string ascii = ToAscii(input);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // An empty digest would open nothing and say nothing: a missing MD5 is an error.
  if (!EVP_Digest(ascii.data(), ascii.size(), digest, &length, EVP_md5(), nullptr))
    throw std::runtime_error("MD5 is not available");
  static const char* hex = "0123456789abcdef";
  std::string out;
  // The high half of each byte comes first, so 0x3F becomes "3f"; the 16 bytes of an MD5 give 32
  // lower-case digits.
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 15];
  }
  return out;
}

// The comparison is strict: an epsilon of 0 is false even for equal values, and a NaN on either
// side is false too.
bool Utils::Approximate(float a, float b, float epsilon) { return std::fabs(a - b) < epsilon; }

Color Utils::ColorFromHexString(const std::string& hex) {
  std::string digits = !hex.empty() && hex[0] == '#' ? hex.substr(1) : hex;
  // Checking all six digits first means the std::stoi calls below can neither throw nor stop
  // halfway through a pair.
  if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0;
      }))
    throw std::invalid_argument("Color not valid");
  // Pair i starts at digit 2 * i: "ff8000" gives 1, 128/255 (about 0.502) and 0.
  auto byte = [&](int i) { return static_cast<float>(std::stoi(digits.substr(static_cast<std::size_t>(i) * 2, 2), nullptr, 16)) / 255.0f; };
  return Color{byte(0), byte(1), byte(2), 1};
}

std::string Utils::GetPackageVersion() { return JavaUtil::GetVersion(); }

std::string Utils::GetCountryCodeFromLanaguage() {
  using L = engine::SystemLanguage;
  auto language = engine::Localization::Get().systemLanguage();
  const char* code = nullptr;
  switch (language) {
    case L::Afrikaans: code = "af"; break;
    case L::Arabic: code = "ar"; break;
    case L::Basque: code = "eu"; break;
    case L::Belarusian: code = "be"; break;
    case L::Bulgarian: code = "bg"; break;
    case L::Catalan: code = "ca"; break;
    case L::Chinese: code = "zh"; break;
    case L::Czech: code = "cs"; break;
    case L::Danish: code = "da"; break;
    case L::Dutch: code = "nl"; break;
    case L::English: code = "en"; break;
    case L::Estonian: code = "et"; break;
    case L::Faroese: code = "fo"; break;
    case L::Finnish: code = "fu"; break;
    case L::French: code = "fr"; break;
    case L::German: code = "de"; break;
    case L::Greek: code = "el"; break;
    case L::Hebrew: code = "he"; break;
    case L::Hungarian: code = "hu"; break;
    case L::Icelandic: code = "is"; break;
    case L::Indonesian: code = "id"; break;
    case L::Italian: code = "it"; break;
    case L::Japanese: code = "ja"; break;
    case L::Korean: code = "ko"; break;
    case L::Latvian: code = "lv"; break;
    case L::Lithuanian: code = "lt"; break;
    case L::Norwegian: code = "nn"; break;
    case L::Polish: code = "pl"; break;
    case L::Portuguese: code = "pt"; break;
    case L::Romanian: code = "ro"; break;
    case L::Russian: code = "ru"; break;
    case L::SerboCroatian: code = "sr"; break;
    case L::Slovak: code = "sk"; break;
    case L::Slovenian: code = "sl"; break;
    case L::Spanish: code = "es"; break;
    case L::Swedish: code = "sv"; break;
    case L::Thai: code = "th"; break;
    case L::Turkish: code = "tr"; break;
    case L::Ukrainian: code = "uk"; break;
    case L::Vietnamese: code = "vi"; break;
    case L::ChineseSimplified: code = "zh_Hans"; break;
    case L::ChineseTraditional: code = "zh_Hant"; break;
    default: break;
  }
  // A language without a case above falls back to the engine's name for it. Either text is
  // upper-cased, so German gives "DE" and simplified Chinese "ZH_HANS".
  return Upper(code ? code : engine::SystemLanguageName(language));
}

std::string Utils::GetRegionCodeEx() {
  std::string region = JavaUtil::GetRegionCodeEx();
  // JavaUtil gives an empty region when the bridge has no call for it, and the language code then
  // takes its place.
  return region.empty() ? GetCountryCodeFromLanaguage() : region;
}

std::string Utils::GetLanguageString() {
  std::string code = engine::Localization::Get().CurrentLanguageCode();
  // Hyphens and case go first, so the two special cases need one spelling each: "pt-PT" becomes
  // "ptpt" and then "pt", "es-US" becomes "esus" and then "esla", while "pt-BR" stays "ptbr".
  std::erase(code, '-');
  code = Lower(code);
  if (code == "ptpt") return "pt";
  if (code == "esus") return "esla";
  return code;
}

std::string Utils::GetNetworkStatus() {
  switch (engine::Device::Get().reachability) {
    case engine::NetworkReachability::NotReachable: return "no_signal";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "wifi";
    default: return JavaUtil::GetCarrierNetworkType();
  }
}

int32_t Utils::TotalMemoryInGBFromMeminfo(const std::string& firstLine) {
  auto at = firstLine.find("MemTotal:");
  if (at == std::string::npos) return 16;
  // The search starts at the label, so digits earlier in the line are not taken for the amount.
  auto digits = firstLine.find_first_of("0123456789", at);
  if (digits == std::string::npos) return 16;
  auto end = firstLine.find_first_not_of("0123456789", digits);
  try {
    // When the digits run to the end of the line, `end` is npos and the length is too large, which
    // substr cuts to what is left.
    double kilobytes = std::stod(firstLine.substr(digits, end - digits));
    // Rounds up in steps of 1000, not 1024: 7812345 kB is 7.81 and gives 8. A result that does not
    // fit int32_t gives 16.
    return engine::CheckedNumber<int32_t>(std::ceil(kilobytes / 1000.0 / 1000.0)).value_or(16);
  } catch (...) {
    return 16;
  }
}

int32_t Utils::GetTotalMemoryInGB() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  // Only the first line is read, so the total must stand there; otherwise the answer is 16.
  if (!in || !std::getline(in, line)) return 16;
  return TotalMemoryInGBFromMeminfo(line);
}

std::string Utils::GetLocationString(int viewType) {
  switch (viewType) {
    case 2: return "Collection";
    case 3: return "Library";
    case 4: return "Daily";
    case 5: return "Gallery";
    default: return "Unknow";
  }
}

engine::Task<> Utils::SaveRenderTexture(std::shared_ptr<engine::RenderTexture> renderTexture, std::string address) {
  // A null texture fails here, before it takes a place in the queue.
  if (!renderTexture)
    return engine::Task<>::FromException(std::make_exception_ptr(std::invalid_argument("No texture to save as " + address)));
  // The size is set inside the queued step, right before its own save; set at request time, it
  // could be overwritten by a later request while this one waits. The captured pointer keeps the
  // texture alive until then.
  return SaveRenderTexture([renderTexture = std::move(renderTexture), address = std::move(address)] {
    JavaUtil::SetRenderTextureSaveSize(renderTexture->width(), renderTexture->height());
    return JavaUtil::SaveRenderTexture(renderTexture, address);
  });
}

// `save` must not await another SaveRenderTexture: the inner one would wait for `mine`, which
// completes only after `save` ends, and neither would finish.
engine::Task<> Utils::SaveRenderTexture(std::function<engine::Task<>()> save) {
  // The old tail is read and replaced before the first co_await, so a request arriving during the
  // wait lines up behind this one: with A running, B waits for A and C waits for B.
  auto previous = lastSave;
  engine::CompletionSource<> mine;
  lastSave = mine;
  if (previous) {
    engine::Log("Wait For last Task !!!!");
    co_await previous->GetTask();
  }
  engine::Log("Wait For Image Save !!!!");
  std::exception_ptr error;
  try {
    co_await save();
  } catch (...) {
    // The failure is held back until `mine` is completed. Letting it escape here would leave
    // `mine` pending and block every later save.
    error = std::current_exception();
  }
  if (!error) engine::Log("Save Completed !!!!");
  mine.TrySetResult();
  if (error) std::rethrow_exception(error);
}

std::vector<BBox> Utils::ParseBBoxes(const std::string& text) {
  auto array = nlohmann::json::parse(text);
  if (!array.is_array()) throw std::runtime_error("box file is not an array");
  // The array is flat, six values to a box: 12 values give two boxes, the second from index 6, and
  // an empty array gives none.
  if (array.size() % 6 != 0) throw std::runtime_error("box file length is not a multiple of six");
  auto number = [](const nlohmann::json& element) {
    // Accepts both 12 and "12". A value such as 1.5 is refused because std::stoi stops after one
    // of its three characters; text without a leading number makes std::stoi itself throw.
    std::string s = element.is_string() ? element.get<std::string>() : element.dump();
    std::size_t used = 0;
    int value = std::stoi(s, &used);
    if (used != s.size()) throw std::runtime_error("box value is not an integer: " + s);
    return static_cast<int32_t>(value);
  };
  std::vector<BBox> boxes;
  for (std::size_t k = 0; k < array.size() / 6; ++k) {
    boxes.push_back(BBox{number(array[6 * k]), number(array[6 * k + 1]), number(array[6 * k + 2]), number(array[6 * k + 3]),
                         number(array[6 * k + 4]), number(array[6 * k + 5])});
  }
  return boxes;
}

engine::Task<std::optional<std::vector<BBox>>> Utils::LoadBBoxesFromFile(const std::string& filePath) {
  // The path is captured by value, since the caller's string may be gone when the worker runs. A
  // missing file gives an empty result, while one that exists but cannot be read is an error.
  return engine::RunOnWorker([filePath]() -> std::optional<std::vector<BBox>> {
    if (!std::filesystem::exists(filePath)) return std::nullopt;
    auto text = engine::ReadFile(filePath);
    if (!text) throw std::runtime_error("could not read " + filePath);
    return ParseBBoxes(*text);
  });
}

// Forgets the tail only: a save already under way carries on, and the next request does not wait
// for it.
void Utils::ResetForTest() { lastSave.reset(); }

}  // namespace core
