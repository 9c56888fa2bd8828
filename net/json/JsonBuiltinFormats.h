#pragma once
// The reader and writer's own formats: numbers, booleans, text, date-times,
// and arrays of numbers and of text. The middle stage of the registry.
//
// A JSON null in a number, boolean or date-time field reads as that kind's
// default (0, false, 0001-01-01T00:00:00 unspecified), the same as a missing
// key; a value of another JSON kind is a format error.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/json/JsonArrayFormat.h"
#include "net/json/JsonFormat.h"
#include "net/json/JsonKinds.h"
#include "platform/engine/Clock.h"

namespace net {

class JsonInt32Format : public JsonFormat<int32_t> {
 public:
  int32_t Read(JsonReader& reader) const override;
  void Write(JsonWriter& writer, const int32_t& value) const override;
};

class JsonInt64Format : public JsonFormat<int64_t> {
 public:
  int64_t Read(JsonReader& reader) const override;
  void Write(JsonWriter& writer, const int64_t& value) const override;
};

class JsonFloatFormat : public JsonFormat<float> {
 public:
  float Read(JsonReader& reader) const override;
  void Write(JsonWriter& writer, const float& value) const override;
};

class JsonDoubleFormat : public JsonFormat<double> {
 public:
  double Read(JsonReader& reader) const override;
  void Write(JsonWriter& writer, const double& value) const override;
};

class JsonBoolFormat : public JsonFormat<bool> {
 public:
  bool Read(JsonReader& reader) const override;
  void Write(JsonWriter& writer, const bool& value) const override;
};

class JsonTextFormat : public JsonFormat<JsonText> {
 public:
  JsonText Read(JsonReader& reader) const override;
  void Write(JsonWriter& writer, const JsonText& value) const override;
};

// ISO 8601 text: "yyyy-MM-ddTHH:mm:ss", then ".fffffff" only when there is a
// fraction of a second, then "Z" for UTC, the local zone's "+hh:mm" offset at
// that time for a local value, or nothing for an unspecified one. Reading
// restores the kind from the suffix; a time with an offset becomes that
// instant in local time.
class JsonDateTimeFormat : public JsonFormat<engine::DateTime> {
 public:
  engine::DateTime Read(JsonReader& reader) const override;
  void Write(JsonWriter& writer, const engine::DateTime& value) const override;

  static std::string Format(const engine::DateTime& value);
  // Throws JsonFormatException for text of another form or an impossible date.
  static engine::DateTime Parse(std::string_view text);
};

template <class T>
struct JsonBuiltinStage {
  static constexpr bool Knows = false;
};

template <class T, class F>
struct JsonBuiltinScalar {
  static constexpr bool Knows = true;
  template <class Registry>
  static std::unique_ptr<JsonFormat<T>> Create(Registry&) {
    return std::make_unique<F>();
  }
};

template <class E>
struct JsonBuiltinArray {
  static constexpr bool Knows = true;
  template <class Registry>
  static std::unique_ptr<JsonFormat<JsonArray<E>>> Create(Registry& registry) {
    return std::make_unique<JsonArrayFormat<E>>(registry.template Get<E>());
  }
};

template <>
struct JsonBuiltinStage<int32_t> : JsonBuiltinScalar<int32_t, JsonInt32Format> {};
template <>
struct JsonBuiltinStage<int64_t> : JsonBuiltinScalar<int64_t, JsonInt64Format> {};
template <>
struct JsonBuiltinStage<float> : JsonBuiltinScalar<float, JsonFloatFormat> {};
template <>
struct JsonBuiltinStage<double> : JsonBuiltinScalar<double, JsonDoubleFormat> {};
template <>
struct JsonBuiltinStage<bool> : JsonBuiltinScalar<bool, JsonBoolFormat> {};
template <>
struct JsonBuiltinStage<JsonText> : JsonBuiltinScalar<JsonText, JsonTextFormat> {};
template <>
struct JsonBuiltinStage<engine::DateTime> : JsonBuiltinScalar<engine::DateTime, JsonDateTimeFormat> {};
template <>
struct JsonBuiltinStage<JsonArray<int32_t>> : JsonBuiltinArray<int32_t> {};
template <>
struct JsonBuiltinStage<JsonArray<int64_t>> : JsonBuiltinArray<int64_t> {};
template <>
struct JsonBuiltinStage<JsonArray<float>> : JsonBuiltinArray<float> {};
template <>
struct JsonBuiltinStage<JsonArray<double>> : JsonBuiltinArray<double> {};
template <>
struct JsonBuiltinStage<JsonTextArray> : JsonBuiltinArray<JsonText> {};

}  // namespace net
