/*
 * Writes and reads id collections as one small fixed stream: a header, a single array and an end
 * record. The writing functions append the parts to a Writer in stream order, and the reading
 * functions take them from a Reader in the same order: ArrayStart, the elements, then End. The
 * Reader's position only moves forward, so a call left out or swapped would read the wrong bytes.
 * A mismatch ends in Fail, which throws.
 */
#include "data/records/formats/NrbfCollections.h"

#include <limits>
#include <unordered_set>

namespace data {

namespace {

// Record types of the stream.
constexpr uint8_t kSerializedStreamHeader = 0x00;
constexpr uint8_t kBinaryObjectString = 0x06;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kArraySinglePrimitive = 0x0F;
constexpr uint8_t kArraySingleString = 0x11;
constexpr uint8_t kPrimitiveInt32 = 0x08;
// The array itself is object 1, so its strings are numbered from 2.
constexpr int32_t kArrayObjectId = 1;

// Collects one stream in a buffer. Take moves that buffer out, so a writer serves for a single
// stream.
class Writer {
 public:
  void Byte(uint8_t b) { out_.push_back(b); }
  // Lowest byte first. The unsigned copy keeps the shifts plain for negative values: -1 becomes FF
  // FF FF FF.
  void Int32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void LengthPrefixedString(const std::string& s) {
    if (s.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      throw NrbfFormatException("text too long to store");
    }
    auto n = static_cast<uint32_t>(s.size());
    // Seven bits of the byte length go out at a time, lowest first, with the high bit set while
    // more follow: 300 becomes AC 02. The loop runs at least once, so an empty text still writes
    // its zero length byte.
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), s.begin(), s.end());
  }
  void Header() {
    Byte(kSerializedStreamHeader);
    Int32(kArrayObjectId);  // root
    Int32(-1);              // header id
    Int32(1);               // major version
    Int32(0);               // minor version
  }
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

// A cursor over bytes it does not own; they must outlive it. Reads call Need before they touch the
// data, so pos_ stays within the span.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Remaining() const { return bytes_.size() - pos_; }
  uint8_t Byte() {
    Need(1);
    return bytes_[pos_++];
  }
  int32_t Int32() {
    Need(4);
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return static_cast<int32_t>(u);
  }
  std::string LengthPrefixedString() {
    uint32_t length = 0;
    for (int i = 0;; ++i) {
      // Five groups of seven bits are enough for a 32-bit length. Stopping here also keeps the
      // shift below at 28 at most.
      if (i == 5) Fail("string length of more than five bytes");
      const uint8_t b = Byte();
      length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) break;
    }
    if (length > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) Fail("string length out of range");
    Need(length);
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return s;
  }
  void Expect(uint8_t wanted, const char* what) {
    if (Byte() != wanted) Fail(std::string("expected ") + what);
  }
  void ExpectInt32(int32_t wanted, const char* what) {
    if (Int32() != wanted) Fail(std::string("unexpected ") + what);
  }
  // The header, then the array record's type, object id and length.
  int32_t ArrayStart(uint8_t arrayRecord, size_t minimumElementSize) {
    Expect(kSerializedStreamHeader, "the stream header");
    ExpectInt32(kArrayObjectId, "root id");
    ExpectInt32(-1, "header id");
    ExpectInt32(1, "major version");
    ExpectInt32(0, "minor version");
    Expect(arrayRecord, "the array record");
    ExpectInt32(kArrayObjectId, "array object id");
    const int32_t length = Int32();
    if (length < 0) Fail("negative array length");
    // Keeps a damaged length from driving a huge reservation in the caller. With 60 bytes left and
    // 6 per element, 10 passes and 11 fails. Dividing, rather than multiplying the length, avoids
    // overflow.
    if (static_cast<size_t>(length) > Remaining() / minimumElementSize) Fail("array longer than the data");
    return length;
  }
  void End() {
    Expect(kMessageEnd, "the end record");
    if (Remaining() != 0) Fail("bytes after the end record");
  }

  [[noreturn]] static void Fail(const std::string& what) {
    throw NrbfFormatException("Unreadable id collection: " + what);
  }

 private:
  // Compares n with what is left instead of adding it to pos_, so a huge n cannot wrap around.
  void Need(size_t n) const {
    if (Remaining() < n) Fail("data ends early");
  }
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> NrbfCollections::WriteStrings(const std::vector<std::string>& values) {
  Writer w;
  w.Header();
  w.Byte(kArraySingleString);
  w.Int32(kArrayObjectId);
  w.Int32(static_cast<int32_t>(values.size()));
  int32_t objectId = kArrayObjectId + 1;
  for (const auto& v : values) {
    w.Byte(kBinaryObjectString);
    // Ids run 2, 3, 4 and so on in element order, and ReadStringList insists on that run. A
    // repeated text is written out again under its own id.
    w.Int32(objectId++);
    w.LengthPrefixedString(v);
  }
  w.Byte(kMessageEnd);
  return w.Take();
}

std::vector<uint8_t> NrbfCollections::WriteInt32s(const std::vector<int32_t>& values) {
  Writer w;
  w.Header();
  w.Byte(kArraySinglePrimitive);
  w.Int32(kArrayObjectId);
  w.Int32(static_cast<int32_t>(values.size()));
  w.Byte(kPrimitiveInt32);
  for (int32_t v : values) w.Int32(v);
  w.Byte(kMessageEnd);
  return w.Take();
}

std::vector<std::string> NrbfCollections::ReadStringList(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  // Each element takes at least its record type, its id and a one-byte length.
  const int32_t length = r.ArrayStart(kArraySingleString, 6);
  std::vector<std::string> values;
  values.reserve(static_cast<size_t>(length));
  for (int32_t i = 0; i < length; ++i) {
    r.Expect(kBinaryObjectString, "a string object");
    r.ExpectInt32(kArrayObjectId + 1 + i, "string object id");
    values.push_back(r.LengthPrefixedString());
  }
  r.End();
  return values;
}

std::vector<std::string> NrbfCollections::ReadStringSet(std::span<const uint8_t> bytes) {
  std::vector<std::string> unique;
  std::unordered_set<std::string> seen;
  for (auto& v : ReadStringList(bytes)) {
    // insert copies the text into the set before the move empties v, so this order matters.
    if (seen.insert(v).second) unique.push_back(std::move(v));
  }
  return unique;
}

std::vector<int32_t> NrbfCollections::ReadInt32Set(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  // The primitive type byte follows the length; reserve room for it.
  const int32_t length = r.ArrayStart(kArraySinglePrimitive, 4);
  r.Expect(kPrimitiveInt32, "int32 elements");
  // ArrayStart still counted the type byte among the remaining bytes, so the check is repeated
  // without it. A length of 1 with 4 bytes left passes there, but fails here with 3.
  if (static_cast<size_t>(length) > r.Remaining() / 4) Reader::Fail("array longer than the data");
  std::vector<int32_t> values;
  std::unordered_set<int32_t> seen;
  for (int32_t i = 0; i < length; ++i) {
    const int32_t v = r.Int32();
    if (seen.insert(v).second) values.push_back(v);
  }
  r.End();
  return values;
}

}  // namespace data
