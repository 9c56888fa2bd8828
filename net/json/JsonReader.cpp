/*
 * Walks one JSON text from front to back, checking syntax as it goes and handing out scalars, keys
 * and container steps on request. The shared state is a byte offset, the depth of open containers
 * and a flag for a container just opened. Value methods look at the next byte through PeekKind,
 * take a null or insist on their kind, then scan past the token. A caller must read or skip each
 * value before stepping to the next member or element, since the step expects a comma or a closing
 * bracket there. Malformed input ends in Fail, which throws with the current offset.
 */
#include "net/json/JsonReader.h"

#include <charconv>
#include <limits>

#include "net/json/JsonFormat.h"
#include "net/json/Utf8.h"

namespace net {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for a byte that is no hex digit, so that it stays distinct from the digit 0; 'b' gives
// 98 - 97 + 10 = 11.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const char* KindName(JsonReader::Kind kind) {
  switch (kind) {
    case JsonReader::Kind::Null:
      return "null";
    case JsonReader::Kind::Boolean:
      return "a boolean";
    case JsonReader::Kind::Number:
      return "a number";
    case JsonReader::Kind::String:
      return "a string";
    case JsonReader::Kind::Object:
      return "an object";
    case JsonReader::Kind::Array:
      return "an array";
  }
  return "a value";
}

// Spreads the code point over one to four bytes, six bits in each byte after the first. U+20AC
// takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads the four hex digits of a \u escape starting at text[i].
int ReadHex4(std::string_view text, std::size_t i) {
  // An escape cut off by the end of the text counts as malformed. Otherwise the digits accumulate
  // from the left: 00e9 gives 14 * 16 + 9 = 233.
  if (i + 4 > text.size()) return -1;
  int v = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    int h = HexValue(text[i + k]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

}  // namespace

// The offset reported is wherever pos_ stands, so callers that have already scanned past a bad
// token move pos_ back first.
void JsonReader::Fail(std::string_view what) const {
  throw JsonFormatException(std::string(what) + " at byte " + std::to_string(pos_));
}

void JsonReader::SkipWhitespace() {
  while (pos_ < text_.size()) {
    char c = text_[pos_];
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
    ++pos_;
  }
}

char JsonReader::PeekByte() {
  if (pos_ >= text_.size()) Fail("unexpected end of the text");
  return text_[pos_];
}

void JsonReader::Expect(char c) {
  SkipWhitespace();
  if (PeekByte() != c) Fail(std::string("expected '") + c + "'");
  ++pos_;
}

// Decides by the first byte alone and consumes only white space. The rest of the token is checked
// when it is read or skipped, so "nope" counts as Null here and fails in SkipLiteral.
JsonReader::Kind JsonReader::PeekKind() {
  SkipWhitespace();
  char c = PeekByte();
  switch (c) {
    case '{':
      return Kind::Object;
    case '[':
      return Kind::Array;
    case '"':
      return Kind::String;
    case 't':
    case 'f':
      return Kind::Boolean;
    case 'n':
      return Kind::Null;
    default:
      if (c == '-' || IsDigit(c)) return Kind::Number;
      Fail("not a JSON value");
  }
}

bool JsonReader::TryReadNull() {
  if (PeekKind() != Kind::Null) return false;
  SkipLiteral("null");
  return true;
}

// On success pos_ stands on the first byte of the value, which is why callers can step over a
// bracket or test text_[pos_] right afterwards.
void JsonReader::ExpectKind(Kind wanted, std::string_view what) {
  Kind k = PeekKind();
  if (k != wanted) Fail(std::string("expected ") + std::string(what) + ", found " + KindName(k));
}

void JsonReader::Enter(bool object) {
  // Checked before the increment, so depth_ stays within 1 to kMaxDepth for an open container and
  // objectAt_, one larger than the limit, is not overrun. Slot 0 is unused.
  if (depth_ >= kMaxDepth) Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
  ++depth_;
  objectAt_[depth_] = object;
  afterOpen_ = true;
}

void JsonReader::BeginObject() {
  ExpectKind(Kind::Object, "an object");
  ++pos_;
  Enter(true);
}

void JsonReader::BeginArray() {
  ExpectKind(Kind::Array, "an array");
  ++pos_;
  Enter(false);
}

// Passing null checks the key and drops it, as SkipValue does. A returned key is a view into the
// document's text, so it is valid only as long as that text.
void JsonReader::ReadKeyAndColon(std::string_view* rawKey) {
  SkipWhitespace();
  if (PeekByte() != '"') Fail("expected a member name");
  bool escapes = false;
  std::string_view key = ScanString(escapes);
  if (rawKey) *rawKey = key;
  Expect(':');
}

bool JsonReader::NextMember(std::string_view& rawKey) {
  SkipWhitespace();
  char c = PeekByte();
  // Only the first step into a container may go without a comma. The flag is cleared before the
  // value is read, because a nested container sets it again for itself.
  if (afterOpen_) {
    afterOpen_ = false;
    if (c == '}') {
      ++pos_;
      Leave();
      return false;
    }
  } else {
    if (c == '}') {
      ++pos_;
      Leave();
      return false;
    }
    if (c != ',') Fail("expected ',' or '}'");
    ++pos_;
  }
  // After a comma a key is required, so {"a":1,} fails here on the closing brace.
  ReadKeyAndColon(&rawKey);
  return true;
}

bool JsonReader::NextElement() {
  SkipWhitespace();
  char c = PeekByte();
  if (afterOpen_) {
    afterOpen_ = false;
    if (c == ']') {
      ++pos_;
      Leave();
      return false;
    }
  } else {
    if (c == ']') {
      ++pos_;
      Leave();
      return false;
    }
    // A comma before the closing bracket passes this step, but the value read that follows fails
    // on the ']'.
    if (c != ',') Fail("expected ',' or ']'");
    ++pos_;
  }
  // The count is not reset between arrays. Element 65536 is accepted and the next one fails.
  if (++elements_ > kMaxElements) Fail("more than " + std::to_string(kMaxElements) + " elements in the document");
  return true;
}

// Checks escapes and UTF-8 without decoding, and leaves pos_ after the closing quote. The result
// is a view into the document's text; hasEscapes tells the caller whether that view can be used as
// it stands.
std::string_view JsonReader::ScanString(bool& hasEscapes) {
  // The caller has seen the opening quote.
  ++pos_;
  const std::size_t start = pos_;
  hasEscapes = false;
  const std::size_t n = text_.size();
  while (true) {
    if (pos_ >= n) Fail("unterminated string");
    // Unsigned, because where char is signed a UTF-8 byte such as 0xC3 would be negative and be
    // taken for a control character.
    unsigned char c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') break;
    if (c < 0x20) Fail("control character in a string");
    if (c == '\\') {
      hasEscapes = true;
      if (pos_ + 1 >= n) Fail("unterminated string");
      char e = text_[pos_ + 1];
      if (e == 'u') {
        int v = ReadHex4(text_, pos_ + 2);
        if (v < 0) Fail("malformed \\u escape");
        // Steps over the backslash, the 'u' and four digits, so a second half of a surrogate pair
        // must begin exactly at the new position.
        pos_ += 6;
        if (v >= 0xDC00 && v <= 0xDFFF) Fail("unpaired surrogate in a \\u escape");
        if (v >= 0xD800 && v <= 0xDBFF) {
          int low = (pos_ + 1 < n && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') ? ReadHex4(text_, pos_ + 2) : -1;
          if (low < 0xDC00 || low > 0xDFFF) Fail("unpaired surrogate in a \\u escape");
          pos_ += 6;
        }
        continue;
      }
      switch (e) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
          break;
        default:
          Fail("unknown escape in a string");
      }
      pos_ += 2;
      continue;
    }
    if (c < 0x80) {
      ++pos_;
      continue;
    }
    std::size_t len = Utf8SequenceLength(text_, pos_);
    if (len == 0) Fail("text is not UTF-8");
    pos_ += len;
  }
  std::string_view raw = text_.substr(start, pos_ - start);
  ++pos_;  // closing quote
  return raw;
}

std::optional<std::string> JsonReader::ReadString() {
  if (TryReadNull()) return std::nullopt;
  ExpectKind(Kind::String, "a string");
  bool escapes = false;
  std::string_view raw = ScanString(escapes);
  if (!escapes) return std::string(raw);
  // ScanString has validated every escape, so decoding needs no further checks.
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    char e = raw[++i];
    switch (e) {
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u': {
        uint32_t cp = static_cast<uint32_t>(ReadHex4(raw, i + 1));
        // Leaves i on the last hex digit, as the loop's ++i moves past it. For a pair, the second
        // escape's digits therefore start at i + 3, after its backslash and 'u'.
        i += 4;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          uint32_t low = static_cast<uint32_t>(ReadHex4(raw, i + 3));
          i += 6;
          // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(out, cp);
        break;
      }
      default:
        out += e;
        break;  // '"', '\\' and '/'
    }
  }
  return out;
}

JsonReader::NumberToken JsonReader::ScanNumber() {
  SkipWhitespace();
  const std::size_t start = pos_;
  const std::size_t n = text_.size();
  NumberToken token;
  if (pos_ < n && text_[pos_] == '-') ++pos_;
  if (pos_ >= n || !IsDigit(text_[pos_])) Fail("a number without digits");
  // A leading zero ends the whole part. In 012 the token is just 0, and the leftover 1 fails when
  // the caller looks for a separator or the end.
  if (text_[pos_] == '0') {
    ++pos_;
  } else {
    while (pos_ < n && IsDigit(text_[pos_])) ++pos_;
  }
  if (pos_ < n && text_[pos_] == '.') {
    token.integral = false;
    ++pos_;
    if (pos_ >= n || !IsDigit(text_[pos_])) Fail("a number without digits after '.'");
    while (pos_ < n && IsDigit(text_[pos_])) ++pos_;
  }
  if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    token.integral = false;
    ++pos_;
    if (pos_ < n && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (pos_ >= n || !IsDigit(text_[pos_])) Fail("a number without exponent digits");
    while (pos_ < n && IsDigit(text_[pos_])) ++pos_;
  }
  token.text = text_.substr(start, pos_ - start);
  return token;
}

void JsonReader::SkipLiteral(std::string_view word) {
  // substr shortens at the end of the text, so a cut-off "nul" compares unequal instead of reading
  // past the end.
  if (text_.substr(pos_, word.size()) != word) Fail("not a JSON value");
  pos_ += word.size();
}

int64_t JsonReader::ReadInt64() {
  if (TryReadNull()) return 0;
  ExpectKind(Kind::Number, "a number");
  const std::size_t start = pos_;
  NumberToken token = ScanNumber();
  // Judged by spelling, not by value: 1.0 and 1e3 are refused although both are whole.
  if (!token.integral) {
    pos_ = start;
    Fail("expected a whole number");
  }
  int64_t value = 0;
  auto [end, ec] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
  if (ec != std::errc() || end != token.text.data() + token.text.size()) {
    pos_ = start;
    Fail("number does not fit a 64-bit integer");
  }
  return value;
}

int32_t JsonReader::ReadInt32() {
  // White space is skipped first so that a range error points at the number itself, not at the gap
  // before it.
  const std::size_t start = (SkipWhitespace(), pos_);
  int64_t value = ReadInt64();
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    pos_ = start;
    Fail("number does not fit a 32-bit integer");
  }
  return static_cast<int32_t>(value);
}

float JsonReader::ReadFloat() {
  if (TryReadNull()) return 0.0f;
  ExpectKind(Kind::Number, "a number");
  const std::size_t start = pos_;
  NumberToken token = ScanNumber();
  float value = 0;
  // from_chars rounds the decimal text straight to the nearest float; going through double could round twice.
  auto [end, ec] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
  // A number outside the float range, such as 1e39, is an error and does not become infinity.
  if (ec != std::errc() || end != token.text.data() + token.text.size()) {
    pos_ = start;
    Fail("number does not fit a 32-bit float");
  }
  return value;
}

double JsonReader::ReadDouble() {
  if (TryReadNull()) return 0.0;
  ExpectKind(Kind::Number, "a number");
  const std::size_t start = pos_;
  NumberToken token = ScanNumber();
  double value = 0;
  auto [end, ec] = std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
  if (ec != std::errc() || end != token.text.data() + token.text.size()) {
    pos_ = start;
    Fail("number does not fit a 64-bit float");
  }
  return value;
}

bool JsonReader::ReadBool() {
  if (TryReadNull()) return false;
  ExpectKind(Kind::Boolean, "a boolean");
  if (text_[pos_] == 't') {
    SkipLiteral("true");
    return true;
  }
  SkipLiteral("false");
  return false;
}

// Skipped scalars are still checked in full, so a bad escape or number under an unknown key fails
// the document too. Containers are handled by SkipValue before it gets here.
void JsonReader::SkipScalar() {
  switch (PeekKind()) {
    case Kind::Null:
      SkipLiteral("null");
      break;
    case Kind::Boolean:
      SkipLiteral(text_[pos_] == 't' ? "true" : "false");
      break;
    case Kind::Number:
      ScanNumber();
      break;
    case Kind::String: {
      bool escapes = false;
      ScanString(escapes);
      break;
    }
    default:
      Fail("not a JSON value");
  }
}

void JsonReader::SkipValue() {
  // Iterative on purpose: the open containers live in objectAt_, not on the call stack.
  const int base = depth_;
  while (true) {
    // Each pass starts at a value. For [1,{}] the passes open the array, skip the 1, then open and
    // close the object; the inner loop then closes the array and returns.
    Kind kind = PeekKind();
    if (kind == Kind::Object || kind == Kind::Array) {
      const bool object = kind == Kind::Object;
      ++pos_;
      Enter(object);
      SkipWhitespace();
      if (PeekByte() == (object ? '}' : ']')) {
        ++pos_;
        Leave();
      } else {
        if (object) ReadKeyAndColon(nullptr);
        continue;  // the first member's value or the first element
      }
    } else {
      SkipScalar();
    }
    // A value has ended: close every container that ends here, then go on with the next member or element.
    while (true) {
      if (depth_ == base) {
        // Enter left the flag set for skipped containers. Without this reset, the caller's next
        // step would take the comma after the value for the start of a member.
        afterOpen_ = false;
        return;
      }
      SkipWhitespace();
      char c = PeekByte();
      ++pos_;
      const bool object = objectAt_[depth_];
      if (c == ',') {
        if (object) ReadKeyAndColon(nullptr);
        break;
      }
      if (c == (object ? '}' : ']')) {
        Leave();
        continue;
      }
      // Steps back so that the error names the offending byte.
      --pos_;
      Fail(object ? "expected ',' or '}'" : "expected ',' or ']'");
    }
  }
}

void JsonReader::EndDocument() {
  // Call this after the outermost value has been read; {} followed by another {} fails here.
  SkipWhitespace();
  if (pos_ != text_.size()) Fail("unexpected text after the document");
}

}  // namespace net
