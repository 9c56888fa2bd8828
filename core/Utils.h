#pragma once
// Small shared helpers: dates kept in the preferences (short dates
// "MM/dd/yyyy"), MD5 text, colours, device and locale facts for request
// headers, a positive modulo, the checked parameter cast services use in
// Init, the ordered save queue and the reader of a picture's box file.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BBox.h"
#include "platform/engine/Math.h"
#include "core/Exceptions.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/RenderTexture.h"

namespace core {

using engine::Color;

class Utils {
 public:
  static constexpr Color OpaqueWhite{1, 1, 1, 1};
  static constexpr Color OpaqueGrey{0.7f, 0.7f, 0.7f, 1};
  static constexpr Color TrasparentWhite{1, 1, 1, 0};

  // Dates.
  static std::string DateTimeToString(const engine::DateTime& date);
  static std::string DateTimeNowToString();
  // "M/d/yyyy", optionally with " H:mm", " H:mm:ss" or " h:mm:ss tt"; other
  // texts log "Invalid time string format !!" and give now.
  static engine::DateTime StringToDateTime(const std::string& text);
  static std::optional<engine::DateTime> TryParseDate(const std::string& text);
  static engine::DateTime GetDateFromPlayerPref(const std::string& key);
  static void SaveCurrentDateToPlayerPref(const std::string& key);
  // Unix time in milliseconds of a local date-time.
  static int64_t ConvertDateTime(const engine::DateTime& localTime);
  static std::string GetTimeZoneOffsetHours();

  // Text and numbers.
  static std::string ToMD5String(const std::string& input);
  static int Mod(int a, int b) { return ((a % b) + b) % b; }
  static bool Approximate(float a, float b, float epsilon);
  // "#rrggbb" or "rrggbb"; anything else throws std::invalid_argument("Color not valid").
  static Color ColorFromHexString(const std::string& hex);

  // The value as a T; WrongTypeException when it is empty or of another type.
  template <class T>
  static T ParseAs(const std::any& value) {
    if (!value.has_value() || value.type() != typeid(T)) throw WrongTypeException();
    return std::any_cast<T>(value);
  }

  // Device and locale facts.
  static std::string GetPackageVersion();
  static std::string GetCountryCodeFromLanaguage();
  static std::string GetRegionCodeEx();
  static std::string GetLanguageString();
  static std::string GetNetworkStatus();
  static int32_t GetTotalMemoryInGB();
  // The memory rule applied to the text of a meminfo file; 16 when it cannot be read.
  static int32_t TotalMemoryInGBFromMeminfo(const std::string& firstLine);
  static std::string GetLocationString(int viewType);

  // Runs `save` after every save requested before it has completed, so saves
  // happen strictly in request order; a failed save reaches its caller and
  // does not hold up later ones. The plugin's texture save goes through here.
  static engine::Task<> SaveRenderTexture(std::function<engine::Task<>()> save);
  // Saves the texture as an image file through the plugin bridge, in that order.
  static engine::Task<> SaveRenderTexture(std::shared_ptr<engine::RenderTexture> renderTexture, std::string address);

  // The boxes of a box file; none when the file does not exist. Fails on a
  // read or parse error or when the array's length is not a multiple of six.
  static engine::Task<std::optional<std::vector<BBox>>> LoadBBoxesFromFile(const std::string& filePath);
  static std::vector<BBox> ParseBBoxes(const std::string& text);

  static void ResetForTest();

 private:
  static std::optional<engine::CompletionSource<>> lastSave;
};

}  // namespace core
