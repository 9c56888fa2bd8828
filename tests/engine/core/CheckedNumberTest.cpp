// Checked conversions hold at the edges of each type, where a plain cast is
// undefined (floating to integer) or wraps (integer to integer).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/engine/CheckedNumber.h"

namespace engine {
namespace {

// Runs tables of values through CheckedNumber and JsonNumber, which answer with an optional: the
// converted value, or nullopt when the target type cannot take it. One comparison per target type
// therefore checks both the refusals and the results. The rules differ by source: a floating value
// may lose its fraction on the way to an integer, an integer must be held exactly by another
// integer type, and a JSON number must already be written as an integer to become one.
TEST(CheckedNumber, FloatingValuesConvertOnlyWhenTheirWholePartFits) {
  struct Case {
    double value;
    std::optional<int32_t> int32;
    std::optional<uint8_t> uint8;
  };
  // NaN compares false with everything, so a range check that only rejects values too small or too
  // large would let it through.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // Truncation comes before the range check, so the open limits are −2147483649 to 2147483648 for
  // int32 and −1 to 256 for uint8. That is why −0.9 fits uint8 and −1.0 does not.
  const Case cases[] = {
      {33.9, 33, 33},
      {-0.9, 0, 0},  // truncated toward zero, as a cast does
      {-1.0, -1, std::nullopt},
      {255.99, 255, 255},
      {256.0, 256, std::nullopt},
      {2147483647.0, 2147483647, std::nullopt},
      {2147483647.9, 2147483647, std::nullopt},
      {2147483648.0, std::nullopt, std::nullopt},
      {-2147483648.0, -2147483647 - 1, std::nullopt},
      {-2147483648.9, -2147483647 - 1, std::nullopt},
      {-2147483649.0, std::nullopt, std::nullopt},
      {99999999999.0, std::nullopt, std::nullopt},
      {nan, std::nullopt, std::nullopt},
      {inf, std::nullopt, std::nullopt},
      {-inf, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckedNumber<int32_t>(c.value), c.int32) << c.value;
    EXPECT_EQ(CheckedNumber<uint8_t>(c.value), c.uint8) << c.value;
  }
  // The float nearest 2^63 is 2^63 itself, one past the largest int64.
  EXPECT_EQ(CheckedNumber<int64_t>(9223372036854775807.0f), std::nullopt);
  // A power of two is exact in a float, so the lower edge of int64 can be reached while the upper
  // one cannot.
  EXPECT_EQ(CheckedNumber<int64_t>(-9223372036854775808.0f), std::numeric_limits<int64_t>::min());
  // As a double this literal rounds up to 2^64, one past the largest uint64.
  EXPECT_EQ(CheckedNumber<uint64_t>(18446744073709551615.0), std::nullopt);
  // Narrowing to float has a range too: its largest finite value is about 3.4e38.
  EXPECT_EQ(CheckedNumber<float>(1e300), std::nullopt);
  EXPECT_EQ(CheckedNumber<float>(-1e39), std::nullopt);
  EXPECT_EQ(CheckedNumber<float>(0.25), 0.25f);
}

TEST(CheckedNumber, IntegersConvertOnlyWhenHeldExactly) {
  // A plain cast would turn this into −1, just as −1 would become 4294967295 as a uint32.
  EXPECT_EQ(CheckedNumber<int32_t>(uint64_t{18446744073709551615u}), std::nullopt);
  EXPECT_EQ(CheckedNumber<int64_t>(uint64_t{18446744073709551615u}), std::nullopt);
  EXPECT_EQ(CheckedNumber<uint32_t>(-1), std::nullopt);
  EXPECT_EQ(CheckedNumber<int32_t>(int64_t{-2147483648}), -2147483647 - 1);
  EXPECT_EQ(CheckedNumber<int32_t>(int64_t{2147483648}), std::nullopt);
}

TEST(CheckedNumber, JsonNumbersKeepTheirKindAndRange) {
  struct Case {
    const char* text;
    std::optional<int32_t> int32;
    std::optional<int64_t> int64;
    std::optional<float> single;
  };
  // The parser keeps integers and floating numbers apart by how they are written, so 1e3 is
  // refused as an integer although it is whole. Conversion to float checks range, not exactness:
  // 18446744073709551615 is accepted and rounds to 2^64.
  const Case cases[] = {
      {"7", 7, 7, 7.0f},
      {"-7", -7, -7, -7.0f},
      {"18446744073709551615", std::nullopt, std::nullopt, 18446744073709551615.0f},
      {"9223372036854775807", std::nullopt, 9223372036854775807, 9223372036854775807.0f},
      {"2147483648", std::nullopt, 2147483648, 2147483648.0f},
      {"1.5", std::nullopt, std::nullopt, 1.5f},  // a fraction is no integer
      {"1e3", std::nullopt, std::nullopt, 1000.0f},
      {"1e300", std::nullopt, std::nullopt, std::nullopt},
      {"\"7\"", std::nullopt, std::nullopt, std::nullopt},
      {"true", std::nullopt, std::nullopt, std::nullopt},
      {"null", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto value = nlohmann::json::parse(c.text);
    EXPECT_EQ(JsonNumber<int32_t>(value), c.int32) << c.text;
    EXPECT_EQ(JsonNumber<int64_t>(value), c.int64) << c.text;
    EXPECT_EQ(JsonNumber<float>(value), c.single) << c.text;
  }
}

}  // namespace
}  // namespace engine
