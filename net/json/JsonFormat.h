#pragma once
// The reading and writing format of one C++ type in the app's JSON records.
// Formats are created once by the JsonTypeRegistry and then shared by every
// reader on every thread, so they hold no state of their own after creation.

#include <stdexcept>
#include <string>

namespace net {

class JsonReader;
class JsonWriter;

// Raised for malformed JSON and for a value of the wrong kind; it ends the read of the whole document.
class JsonFormatException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonFormatBase {
 public:
  virtual ~JsonFormatBase() = default;
};

template <class T>
class JsonFormat : public JsonFormatBase {
 public:
  using ValueType = T;
  // Consumes exactly one JSON value at the reader's position.
  virtual T Read(JsonReader& reader) const = 0;
  virtual void Write(JsonWriter& writer, const T& value) const = 0;
};

}  // namespace net
