#pragma once
// Range-checked number conversions, for every number that comes from outside
// the program (files, the network, settings, device facts) on its way into a
// narrower type. A plain cast of a floating value that does not fit the
// integer type is undefined behaviour (a font size of 99999999999), and one
// between integer types wraps silently (18446744073709551615 becomes -1).
// These return nothing instead, and the caller refuses the value the way it
// refuses any other bad input:
//
//   auto size = engine::CheckedNumber<int32_t>(parsed);
//   if (!size) Refuse("font size", text);
//
// JsonNumber does the same for a value of the JSON library, whose own get<T>()
// casts without a check.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {

// Integer to integer: the value when T holds it exactly.
template <std::integral T, std::integral V>
constexpr std::optional<T> CheckedNumber(V value) {
  if (!std::in_range<T>(value)) return std::nullopt;
  return static_cast<T>(value);
}

// Floating to integer: truncated toward zero, as a cast does, when the whole
// part fits T; never for NaN or an infinity.
template <std::integral T, std::floating_point V>
std::optional<T> CheckedNumber(V value) {
  if (!std::isfinite(value)) return std::nullopt;
  const V whole = std::trunc(value);
  // 2^digits is the first whole number above T's range; a power of two is exact in every floating type.
  const V above = std::ldexp(V(1), std::numeric_limits<T>::digits);
  const V lowest = std::is_signed_v<T> ? -above : V(0);
  if (whole < lowest || whole >= above) return std::nullopt;
  return static_cast<T>(whole);
}

// Floating to floating: rounded to the nearest T when it lies within T's finite range.
template <std::floating_point T, std::floating_point V>
std::optional<T> CheckedNumber(V value) {
  if (!std::isfinite(value) || std::fabs(value) > static_cast<V>(std::numeric_limits<T>::max())) return std::nullopt;
  return static_cast<T>(value);
}

// A JSON number as T. An integer T takes only JSON integers (no fraction, no
// exponent) that it holds exactly; a floating T takes any number within its
// range. Nothing for every other value and kind.
template <class T>
std::optional<T> JsonNumber(const nlohmann::json& value) {
  if constexpr (std::integral<T>) {
    if (value.is_number_unsigned()) return CheckedNumber<T>(value.get<uint64_t>());
    if (value.is_number_integer()) return CheckedNumber<T>(value.get<int64_t>());
    return std::nullopt;
  } else {
    static_assert(std::floating_point<T>, "JsonNumber reads integer and floating types");
    if (value.is_number_float()) return CheckedNumber<T>(value.get<double>());
    if (value.is_number_unsigned()) return static_cast<T>(value.get<uint64_t>());
    if (value.is_number_integer()) return static_cast<T>(value.get<int64_t>());
    return std::nullopt;
  }
}

}  // namespace engine
