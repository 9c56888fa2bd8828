#pragma once
// A forward-only JSON tokenizer for the app's records. It never builds a tree:
// record formats pull members and values straight into their fields, compare
// keys on their raw bytes (escapes are not decoded in keys), and skip unknown
// values without recursion. Every container level counts towards one depth
// limit, so a hostile body of [[[[... fails cleanly instead of exhausting the
// stack, and every element read counts towards one limit per document, so a
// list of a million {} cannot become a million records. Any malformed input
// raises JsonFormatException with the byte offset.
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
  static constexpr int kMaxDepth = 512;
  // More elements than this read from a document's arrays, all arrays together,
  // is a format error. The size of a document is bounded, but an element costs
  // far more memory than its text: "{}," is three bytes and becomes a picture
  // record of hundreds, so a full-size list of them would take gigabytes. The
  // largest lists the app reads (a page of pictures, the launch data, the
  // offline content) hold hundreds of elements; this bound leaves a hundredfold
  // room and keeps one document's records within tens of megabytes. Elements of
  // skipped values build nothing and do not count.
  static constexpr std::size_t kMaxElements = 65536;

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
  // Prepares the next element; false when the array has closed. Fails past kMaxElements in the document.
  bool NextElement();

  // Skips one value of any kind, nested to any depth up to kMaxDepth, without recursion.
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
  std::size_t elements_ = 0;  // read by NextElement in the whole document
  // Set by BeginObject/BeginArray until the first NextMember/NextElement of that container.
  bool afterOpen_ = false;
  // Which open levels are objects; only SkipValue needs this, the record formats know their own shape.
  std::bitset<kMaxDepth + 1> objectAt_;
};

}  // namespace net
