#pragma once
// A forward-only JSON tokenizer for the app's records. It never builds a tree:
// record formats pull members and values straight into their fields, compare
// keys on their raw bytes (escapes are not decoded in keys), and skip unknown
// values without recursion. Every container level counts towards one depth
// limit, so a hostile body of [[[[... fails cleanly instead of exhausting the
// stack. Any malformed input raises JsonFormatException with the byte offset.
//
// Object loop:  reader.BeginObject(); while (reader.NextMember(key)) { read or SkipValue(); }
// Array loop:   reader.BeginArray();  while (reader.NextElement()) { read one value; }

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

class JsonReader {
 public:
  // Deeper nesting than this anywhere in a document is a format error.
  static constexpr int MaxDepth = 512;

  enum class Kind { Null, Boolean, Number, String, Object, Array };

  explicit JsonReader(std::string_view text) : text_(text) {}

  // The kind of the next value (white space skipped); fails at the end of the text or on a byte that starts no value.
  Kind PeekKind();
  // Consumes a JSON null when it is the next value.
  bool TryReadNull();

  void BeginObject();
  // Reads the next member's key (raw bytes between the quotes) and its colon; false when the object has closed.
  bool NextMember(std::string_view& rawKey);
  void BeginArray();
  // Prepares the next element; false when the array has closed.
  bool NextElement();

  // Skips one value of any kind, nested to any depth up to MaxDepth, without recursion.
  void SkipValue();

  // Numbers. A JSON null reads as 0 (or false); any other kind is a format error.
  int64_t ReadInt64();
  int32_t ReadInt32();
  float ReadFloat();
  double ReadDouble();
  bool ReadBool();

  // Text with its escapes decoded; JSON null gives no text.
  std::optional<std::string> ReadString();

  // Only white space may follow the document's value.
  void EndDocument();

  std::size_t Position() const { return pos_; }
  [[noreturn]] void Fail(std::string_view what) const;

 private:
  void SkipWhitespace();
  char PeekByte();  // fails at the end of the text
  void Expect(char c);
  void Enter(bool object);
  void Leave() { --depth_; }
  void ReadKeyAndColon(std::string_view* rawKey);
  // Validates a string at the reader's position and returns the bytes between the quotes.
  std::string_view ScanString(bool& hasEscapes);
  struct NumberToken {
    std::string_view text;
    bool integral = true;  // no fraction and no exponent
  };
  NumberToken ScanNumber();
  void SkipLiteral(std::string_view word);
  void SkipScalar();
  void ExpectKind(Kind wanted, std::string_view what);

  std::string_view text_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  // Set by BeginObject/BeginArray until the first NextMember/NextElement of that container.
  bool afterOpen_ = false;
  // Which open levels are objects; only SkipValue needs this, the record formats know their own shape.
  std::bitset<MaxDepth + 1> objectAt_;
};

}  // namespace net
