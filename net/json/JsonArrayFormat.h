#pragma once
// Arrays and lists of any element type the registry resolves, and the
// registry's generic stage that builds them. A JSON null gives no array; the
// element format decides what a null element becomes.

#include <memory>
#include <optional>
#include <vector>

#include "net/json/JsonFormat.h"
#include "net/json/JsonReader.h"
#include "net/json/JsonWriter.h"

namespace net {

template <class E>
class JsonArrayFormat : public JsonFormat<std::optional<std::vector<E>>> {
 public:
  explicit JsonArrayFormat(const JsonFormat<E>& element) : element_(element) {}

  std::optional<std::vector<E>> Read(JsonReader& reader) const override {
    if (reader.TryReadNull()) return std::nullopt;
    std::vector<E> items;
    reader.BeginArray();
    while (reader.NextElement()) items.push_back(element_.Read(reader));
    return items;
  }

  void Write(JsonWriter& writer, const std::optional<std::vector<E>>& value) const override {
    if (!value) {
      writer.Null();
      return;
    }
    writer.Raw('[');
    bool first = true;
    for (const E& item : *value) {
      if (!first) writer.Raw(',');
      first = false;
      element_.Write(writer, item);
    }
    writer.Raw(']');
  }

 private:
  const JsonFormat<E>& element_;
};

// The last stage of the registry: an array of anything the earlier stages (or this one) resolve.
template <class T>
struct JsonGenericStage {
  static constexpr bool Knows = false;
};

template <class E>
struct JsonGenericStage<std::optional<std::vector<E>>> {
  static constexpr bool Knows = true;
  template <class Registry>
  static std::unique_ptr<JsonFormat<std::optional<std::vector<E>>>> Create(Registry& registry) {
    return std::make_unique<JsonArrayFormat<E>>(registry.template Get<E>());
  }
};

}  // namespace net
