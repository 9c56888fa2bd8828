#pragma once
// Appends compact JSON to a text: no white space anywhere. Formats write the
// separators themselves, so the writer stays a thin layer over the bytes.
// Text is written as raw UTF-8 with only '"', '\' and the control characters
// escaped; text that is not UTF-8 raises JsonFormatException, since no JSON
// reader could read it back and a stored file must never become unreadable.

#include <cstdint>
#include <string>
#include <string_view>

namespace net {

class JsonWriter {
 public:
  void Null() { out_ += "null"; }
  void Bool(bool value) { out_ += value ? "true" : "false"; }
  void Int(int64_t value);
  // The shortest decimal form that reads back as the same float. JSON has no
  // infinities or NaN; a non-finite value is written as 0.5, the neutral clip position.
  void Float(float value);
  void Double(double value);
  void String(std::string_view text);
  // A member name and its colon.
  void Key(std::string_view key);
  void Raw(char c) { out_ += c; }
  void Raw(std::string_view text) { out_ += text; }

  const std::string& Text() const { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

}  // namespace net
