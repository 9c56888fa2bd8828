/*
 * Converts between hex text and byte vectors, and joins byte vectors, so that tests can write
 * expected bytes readably.
 */
#pragma once
// Hexadecimal byte strings for the exact-byte tests: "98 CD 01" and back.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace data::test {

inline std::vector<uint8_t> Hex(const std::string& text) {
  std::vector<uint8_t> out;
  int high = -1;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else continue;
    // high is the pending first digit, or -1 for none: '9' then '8' gives 9 * 16 + 8 = 152.
    // Skipped characters do not reset it, so "9 8" is also one byte, and an unpaired last digit is
    // dropped.
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline std::string ToHex(const std::vector<uint8_t>& bytes) {
  std::string out;
  // Exactly a space, two digits and the terminator.
  char buf[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
    out += buf;
  }
  return out;
}

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline std::vector<uint8_t> Ascii(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace data::test
