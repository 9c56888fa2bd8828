#pragma once
// The format of one record type: a plain struct whose fields are named after
// their JSON keys. Each record type describes its key table once, in a
// specialisation of JsonRecordFields:
//
//   template <> struct JsonRecordFields<DetailJson> {
//     static constexpr const char* Name = "DetailJson";
//     template <class Table> static void Describe(Table& t) {
//       t.Field("center", &DetailJson::center);
//       ...
//     }
//   };
//
// Reading: a JSON null gives no record; anything but an object is a format
// error; members may come in any order; keys are matched on their raw bytes,
// exactly and case-sensitively; keys outside the table are skipped whole; a
// key given twice keeps its last value; missing keys keep the field's
// default. Writing: every field in table order, absent values as null, no
// white space.

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/json/JsonFormat.h"
#include "net/json/JsonReader.h"
#include "net/json/JsonWriter.h"

namespace net {

template <class R>
struct JsonRecordFields;

template <class R>
class JsonRecordFormat : public JsonFormat<std::optional<R>> {
 public:
  // Builds the key table once; every field's format comes from the registry.
  template <class Registry>
  explicit JsonRecordFormat(Registry& registry) {
    Table<Registry> table{registry, slots_};
    JsonRecordFields<R>::Describe(table);
  }

  std::optional<R> Read(JsonReader& reader) const override {
    if (reader.TryReadNull()) return std::nullopt;
    if (reader.PeekKind() != JsonReader::Kind::Object)
      reader.Fail(std::string("expected an object for ") + JsonRecordFields<R>::Name);
    R record{};
    reader.BeginObject();
    std::string_view key;
    while (reader.NextMember(key)) {
      const Slot* slot = Find(key);
      if (!slot) {
        reader.SkipValue();
        continue;
      }
      try {
        slot->Read(reader, record);
      } catch (const JsonFormatException& e) {
        // Name the field so the logged error points at the culprit, innermost last.
        throw JsonFormatException(std::string(JsonRecordFields<R>::Name) + "." + slot->key + ": " + e.what());
      }
    }
    return record;
  }

  void Write(JsonWriter& writer, const std::optional<R>& record) const override {
    if (!record) {
      writer.Null();
      return;
    }
    writer.Raw('{');
    bool first = true;
    for (const auto& slot : slots_) {
      if (!first) writer.Raw(',');
      first = false;
      writer.Key(slot->key);
      slot->Write(writer, *record);
    }
    writer.Raw('}');
  }

 private:
  struct Slot {
    explicit Slot(std::string k) : key(std::move(k)) {}
    virtual ~Slot() = default;
    virtual void Read(JsonReader& reader, R& record) const = 0;
    virtual void Write(JsonWriter& writer, const R& record) const = 0;
    std::string key;
  };

  template <class V>
  struct FieldSlot : Slot {
    FieldSlot(std::string k, V R::*m, const JsonFormat<V>& f) : Slot(std::move(k)), member(m), format(f) {}
    void Read(JsonReader& reader, R& record) const override { record.*member = format.Read(reader); }
    void Write(JsonWriter& writer, const R& record) const override { format.Write(writer, record.*member); }
    V R::*member;
    const JsonFormat<V>& format;
  };

  template <class Registry>
  struct Table {
    template <class V>
    void Field(std::string key, V R::*member) {
      slots.push_back(std::make_unique<FieldSlot<V>>(std::move(key), member, registry.template Get<V>()));
    }
    Registry& registry;
    std::vector<std::unique_ptr<Slot>>& slots;
  };

  // The tables hold at most fifteen keys, so a scan that checks the length first beats hashing.
  const Slot* Find(std::string_view key) const {
    for (const auto& slot : slots_)
      if (slot->key.size() == key.size() && std::memcmp(slot->key.data(), key.data(), key.size()) == 0)
        return slot.get();
    return nullptr;
  }

  std::vector<std::unique_ptr<Slot>> slots_;
};

}  // namespace net
