#include "net/json/JsonBuiltinFormats.h"

#include <cstdlib>

#include "net/json/JsonReader.h"
#include "net/json/JsonWriter.h"

namespace net {

namespace {

using engine::DateTime;
using engine::DateTimeKind;

// 9999-12-31T23:59:59.9999999, the last value the four-digit year form can hold.
constexpr int64_t MaxDateTimeTicks = 3'155'378'975'999'999'999;

void AppendDigits(std::string& out, int64_t value, int width) {
  char buf[8];
  for (int i = width - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buf, static_cast<std::size_t>(width));
}

// Reads exactly `width` decimal digits at text[pos]; -1 when they are not all digits.
int ReadDigits(std::string_view text, std::size_t pos, std::size_t width) {
  if (pos + width > text.size()) return -1;
  int value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

[[noreturn]] void BadDateTime(std::string_view text) {
  throw JsonFormatException("not a date-time of the form yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+hh:mm]: \"" +
                            std::string(text.substr(0, 40)) + "\"");
}

}  // namespace

int32_t JsonInt32Format::Read(JsonReader& reader) const { return reader.ReadInt32(); }
void JsonInt32Format::Write(JsonWriter& writer, const int32_t& value) const { writer.Int(value); }

int64_t JsonInt64Format::Read(JsonReader& reader) const { return reader.ReadInt64(); }
void JsonInt64Format::Write(JsonWriter& writer, const int64_t& value) const { writer.Int(value); }

float JsonFloatFormat::Read(JsonReader& reader) const { return reader.ReadFloat(); }
void JsonFloatFormat::Write(JsonWriter& writer, const float& value) const { writer.Float(value); }

double JsonDoubleFormat::Read(JsonReader& reader) const { return reader.ReadDouble(); }
void JsonDoubleFormat::Write(JsonWriter& writer, const double& value) const { writer.Double(value); }

bool JsonBoolFormat::Read(JsonReader& reader) const { return reader.ReadBool(); }
void JsonBoolFormat::Write(JsonWriter& writer, const bool& value) const { writer.Bool(value); }

JsonText JsonTextFormat::Read(JsonReader& reader) const { return reader.ReadString(); }
void JsonTextFormat::Write(JsonWriter& writer, const JsonText& value) const {
  if (value)
    writer.String(*value);
  else
    writer.Null();
}

std::string JsonDateTimeFormat::Format(const DateTime& value) {
  if (value.ticks < 0 || value.ticks > MaxDateTimeTicks)
    throw JsonFormatException("date-time outside the years 1 to 9999");
  std::string out;
  out.reserve(33);
  AppendDigits(out, value.Year(), 4);
  out += '-';
  AppendDigits(out, value.Month(), 2);
  out += '-';
  AppendDigits(out, value.Day(), 2);
  out += 'T';
  AppendDigits(out, value.Hour(), 2);
  out += ':';
  AppendDigits(out, value.Minute(), 2);
  out += ':';
  AppendDigits(out, value.Second(), 2);
  int64_t fraction = value.ticks % DateTime::TicksPerSecond;
  if (fraction != 0) {
    out += '.';
    AppendDigits(out, fraction, 7);
  }
  if (value.kind == DateTimeKind::Utc) {
    out += 'Z';
  } else if (value.kind == DateTimeKind::Local) {
    // The zone's offset at that local time, found the same way the clock converts local times.
    int64_t offset = (value.ticks - value.ToUniversalTime().ticks) / DateTime::TicksPerSecond;
    out += offset < 0 ? '-' : '+';
    int64_t magnitude = std::llabs(offset);
    AppendDigits(out, magnitude / 3600, 2);
    out += ':';
    AppendDigits(out, magnitude % 3600 / 60, 2);
  }
  return out;
}

DateTime JsonDateTimeFormat::Parse(std::string_view text) {
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    BadDateTime(text);
  int year = ReadDigits(text, 0, 4), month = ReadDigits(text, 5, 2), day = ReadDigits(text, 8, 2);
  int hour = ReadDigits(text, 11, 2), minute = ReadDigits(text, 14, 2), second = ReadDigits(text, 17, 2);
  if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0) BadDateTime(text);
  DateTime value;
  try {
    value = DateTime::FromParts(year, month, day, hour, minute, second);
  } catch (const std::out_of_range&) {
    BadDateTime(text);
  }
  std::size_t pos = 19;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    int64_t fraction = 0;
    std::size_t digits = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      if (++digits > 7) BadDateTime(text);
      fraction = fraction * 10 + (text[pos] - '0');
      ++pos;
    }
    if (digits == 0) BadDateTime(text);
    for (; digits < 7; ++digits) fraction *= 10;
    value.ticks += fraction;
  }
  std::string_view suffix = text.substr(pos);
  if (suffix.empty()) return value;  // unspecified
  if (suffix == "Z") {
    value.kind = DateTimeKind::Utc;
    return value;
  }
  if (suffix.size() != 6 || (suffix[0] != '+' && suffix[0] != '-') || suffix[3] != ':') BadDateTime(text);
  int offsetHours = ReadDigits(suffix, 1, 2), offsetMinutes = ReadDigits(suffix, 4, 2);
  if (offsetHours < 0 || offsetHours > 14 || offsetMinutes < 0 || offsetMinutes > 59) BadDateTime(text);
  int64_t offset = (offsetHours * 3600LL + offsetMinutes * 60LL) * (suffix[0] == '-' ? -1 : 1);
  DateTime utc{value.ticks - offset * DateTime::TicksPerSecond, DateTimeKind::Utc};
  if (utc.ticks < 0 || utc.ticks > MaxDateTimeTicks) BadDateTime(text);
  DateTime local = utc.ToLocalTime();
  if (local.ticks < 0 || local.ticks > MaxDateTimeTicks) BadDateTime(text);
  return local;
}

DateTime JsonDateTimeFormat::Read(JsonReader& reader) const {
  if (reader.TryReadNull()) return DateTime{};
  if (reader.PeekKind() != JsonReader::Kind::String) reader.Fail("expected a date-time string");
  const std::size_t start = reader.Position();
  std::optional<std::string> text = reader.ReadString();
  try {
    return Parse(*text);
  } catch (const JsonFormatException& e) {
    throw JsonFormatException(std::string(e.what()) + " at byte " + std::to_string(start));
  }
}

void JsonDateTimeFormat::Write(JsonWriter& writer, const DateTime& value) const {
  writer.Raw('"');
  writer.Raw(Format(value));
  writer.Raw('"');
}

}  // namespace net
