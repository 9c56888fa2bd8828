/*
 * Turns an address into the 32-bit number that names its image's disk copy. ToUtf16 splits the
 * text into code units, and AddressHash folds them into two running values that it joins at the
 * end. If the same address gave another result, the copies already stored would no longer be
 * found.
 */
#include "data/images/Url.h"

#include <vector>

namespace data {
namespace {

// UTF-8 to UTF-16 code units; a malformed byte stands for itself.
std::vector<uint16_t> ToUtf16(std::string_view text) {
  std::vector<uint16_t> units;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp = c;
    size_t length = 1;
    if (c >= 0xF0 && i + 3 < text.size()) {
      cp = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) | (text[i + 3] & 0x3Fu);
      length = 4;
    } else if (c >= 0xE0 && i + 2 < text.size()) {
      cp = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
      length = 3;
    } else if (c >= 0xC0 && i + 1 < text.size()) {
      cp = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
      length = 2;
    }
    // Code points above 0xFFFF need two units: 0x1F600 less 0x10000 is 0xF600, which gives 0xD83D
    // and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      units.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<uint16_t>(cp));
    }
    i += length;
  }
  return units;
}

}  // namespace

int32_t Url::AddressHash(std::string_view text) {
  auto units = ToUtf16(text);
  uint32_t h1 = 5381, h2 = 5381;
  // A zero unit ends the text early.
  for (size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 >= units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

}  // namespace data
