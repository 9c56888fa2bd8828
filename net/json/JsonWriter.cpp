/*
 * Turns numbers and text into JSON bytes appended to one growing buffer. Numbers are formatted in
 * a local array by to_chars, independent of locale, and keys go through the same escaping as text.
 */
#include "net/json/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "net/json/JsonFormat.h"
#include "net/json/Utf8.h"

namespace net {

void JsonWriter::Int(int64_t value) {
  // The longest 64-bit value, the minimum with its sign, takes 20 characters, so to_chars cannot
  // run out of room.
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, end);
}

void JsonWriter::Float(float value) {
  if (!std::isfinite(value)) value = 0.5f;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, end);
}

void JsonWriter::Double(double value) {
  if (!std::isfinite(value)) value = 0.5;
  char buf[40];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, end);
}

void JsonWriter::String(std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out_ += '"';
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      std::size_t len = Utf8SequenceLength(text, i);
      // The opening quote and the text before the bad byte are already in out_, so the buffer
      // holds broken JSON after this throw.
      if (len == 0) throw JsonFormatException("text to write is not UTF-8 (byte " + std::to_string(i) + ")");
      out_.append(text.substr(i, len));
      i += len;
      continue;
    }
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          out_ += "\\u00";
          out_ += hex[c >> 4];
          out_ += hex[c & 0xF];
        } else {
          out_ += static_cast<char>(c);
        }
    }
    ++i;
  }
  out_ += '"';
}

void JsonWriter::Key(std::string_view key) {
  String(key);
  out_ += ':';
}

}  // namespace net
