/*
 * Converts the app's records to MessagePack bytes and back. Writing goes from Serialize through
 * SerializeWith to a formatter, which appends the fields to the writer in a fixed order and calls
 * other formatters for nested records. Reading goes from Deserialize through Unpack, which builds
 * the whole value tree, to the same formatter, which picks the fields out by position with the mpk
 * readers. The position is a field's only identity in the data, so the write order and the case
 * numbers of a formatter must change together.
 */
#include "data/records/formats/RecordFormatters.h"

#include <cstring>
#include <limits>

namespace data {

namespace {

[[noreturn]] void Fail(const std::string& what) { throw MessagePackSerializationException(what); }

// Used for error texts only. The two integer signs share one name, and so do the two float widths.
const char* KindName(msgpack::type::object_type type) {
  switch (type) {
    case msgpack::type::NIL: return "nil";
    case msgpack::type::BOOLEAN: return "bool";
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER: return "integer";
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return "float";
    case msgpack::type::STR: return "str";
    case msgpack::type::BIN: return "bin";
    case msgpack::type::ARRAY: return "array";
    case msgpack::type::MAP: return "map";
    case msgpack::type::EXT: return "ext";
  }
  return "unknown";
}

// Marked as never returning, which lets a reader such as ReadInt end with this call and no return
// value.
[[noreturn]] void WrongKind(const MessagePackValue& v, const char* wanted) {
  Fail(std::string("Unexpected msgpack code: expected ") + wanted + ", got " + KindName(v.type));
}

// The cast to uint8_t stops a byte of 0x80 or more from being sign-extended over the bits already
// gathered: 01 80 gives 384. At most 8 bytes fit the result.
uint64_t ReadBigEndian(const char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(p[i]);
  return v;
}

// Fills from the last byte backwards and drops whatever lies above the given width. 300 in 4 bytes
// becomes 00 00 01 2C.
void PutBigEndian(char* p, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) {
    p[i] = static_cast<char>(v & 0xFF);
    v >>= 8;
  }
}

// The span of dates a date-time can hold: 0001-01-01 up to 9999-12-31T23:59:59.9999999.
constexpr int64_t kMinUnixSeconds = -62135596800LL;
constexpr int64_t kMaxUnixSeconds = 253402300799LL;
constexpr int8_t kTimestampExt = -1;

// A record array: its elements, or an empty span for nil (no record).
std::optional<std::span<const MessagePackValue>> RecordElements(const MessagePackValue& v) {
  // Nil comes back as nullopt, which the formatters turn into a null record. An array without
  // elements is a different case: it gives an empty span, and so a record holding its defaults.
  if (v.type == msgpack::type::NIL) return std::nullopt;
  return mpk::ReadArray(v);
}

}  // namespace

// ---- writer ----

void MessagePackWriter::WriteString(const std::string& value) {
  // A str header carries at most 32 bits of length, so a longer text is refused before the casts
  // below would cut its size.
  if (value.size() > std::numeric_limits<uint32_t>::max()) Fail("text too long to store");
  packer_.pack_str(static_cast<uint32_t>(value.size()));
  packer_.pack_str_body(value.data(), static_cast<uint32_t>(value.size()));
}

// An absent text becomes nil and an empty one a str of length 0, so ReadString can tell the two
// apart.
void MessagePackWriter::WriteString(const std::optional<std::string>& value) {
  if (value) {
    WriteString(*value);
  } else {
    WriteNil();
  }
}

// Writes the float32 marker 0xCA and then the value's bits, highest byte first: 1.0 becomes CA 3F
// 80 00 00. memcpy takes the bits over without converting the number.
void MessagePackWriter::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  char body[5];
  body[0] = static_cast<char>(0xCA);
  PutBigEndian(body + 1, bits, 4);
  buffer_.write(body, 5);
}

// Splits the time into whole seconds since 1970 and a non-negative rest, then picks the smallest
// of the three timestamp forms that holds both.
void MessagePackWriter::WriteDateTime(const engine::DateTime& value) {
  // Local times are stored as UTC; a time of unspecified kind is taken as UTC.
  const engine::DateTime utc = value.kind == engine::DateTimeKind::Local ? value.ToUniversalTime() : value;
  const int64_t sinceEpoch = utc.ticks - engine::DateTime::UnixEpochTicks;
  int64_t seconds = sinceEpoch / engine::DateTime::TicksPerSecond;
  int64_t rest = sinceEpoch % engine::DateTime::TicksPerSecond;
  // Division rounds toward zero, but the format counts nanoseconds forward from the second. One
  // tick before 1970 first gives 0 seconds and a rest of -1; this turns it into second -1 with
  // 999,999,900 nanoseconds.
  if (rest < 0) {
    rest += engine::DateTime::TicksPerSecond;
    seconds -= 1;
  }
  // A tick is 100 nanoseconds, so the result stays below one billion and fits in 30 bits.
  const uint32_t nanoseconds = static_cast<uint32_t>(rest * 100);
  char body[12];
  // The 8-byte form leaves 34 bits for the seconds, which reaches into the year 2514. Earlier than
  // 1970 or later than that needs the 12-byte form.
  if (seconds >= 0 && (static_cast<uint64_t>(seconds) >> 34) == 0) {
    // Four bytes do for a whole second below 2^32; a fraction or a later second takes eight.
    if (nanoseconds == 0 && seconds <= 0xFFFFFFFFLL) {
      PutBigEndian(body, static_cast<uint64_t>(seconds), 4);
      packer_.pack_ext(4, kTimestampExt);
      packer_.pack_ext_body(body, 4);
    } else {
      // Nanoseconds fill the upper 30 bits and seconds the lower 34. ReadDateTime splits them with
      // the same shift and mask.
      PutBigEndian(body, (static_cast<uint64_t>(nanoseconds) << 34) | static_cast<uint64_t>(seconds), 8);
      packer_.pack_ext(8, kTimestampExt);
      packer_.pack_ext_body(body, 8);
    }
  } else {
    // Here the nanoseconds come first, then the seconds as a signed 64-bit number. The cast to
    // unsigned keeps the bit pattern, so second -1 is stored as eight FF bytes.
    PutBigEndian(body, nanoseconds, 4);
    PutBigEndian(body + 4, static_cast<uint64_t>(seconds), 8);
    packer_.pack_ext(12, kTimestampExt);
    packer_.pack_ext_body(body, 12);
  }
}

// A null pointer becomes nil and an empty vector an array of length 0, so ReadIntArray restores
// the same state.
void MessagePackWriter::WriteIntArray(const std::shared_ptr<std::vector<int32_t>>& values) {
  if (!values) {
    WriteNil();
    return;
  }
  WriteArrayHeader(static_cast<uint32_t>(values->size()));
  for (int32_t v : *values) WriteInt(v);
}

// ---- field readers ----

namespace mpk {

bool IsNil(const MessagePackValue& v) { return v.type == msgpack::type::NIL; }

bool ReadBool(const MessagePackValue& v) {
  if (v.type != msgpack::type::BOOLEAN) WrongKind(v, "bool");
  return v.via.boolean;
}

// The library files integers by sign, not by stored width, so each branch needs to check just one
// end of the range: 2147483648 and -2147483649 both fail. Floats are not converted.
int32_t ReadInt(const MessagePackValue& v) {
  if (v.type == msgpack::type::POSITIVE_INTEGER) {
    if (v.via.u64 > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) Fail("integer out of int32 range");
    return static_cast<int32_t>(v.via.u64);
  }
  if (v.type == msgpack::type::NEGATIVE_INTEGER) {
    if (v.via.i64 < std::numeric_limits<int32_t>::min()) Fail("integer out of int32 range");
    return static_cast<int32_t>(v.via.i64);
  }
  WrongKind(v, "integer");
}

// The library keeps both widths as a double in f64. A stored float32 therefore comes back exactly,
// while a float64 is rounded to the nearest float. An integer is refused even where its value
// would fit.
float ReadFloat(const MessagePackValue& v) {
  if (v.type != msgpack::type::FLOAT32 && v.type != msgpack::type::FLOAT64) WrongKind(v, "float");
  return static_cast<float>(v.via.f64);
}

// Returns a copy, because the value's pointer is good only as long as the data behind the unpacked
// tree.
std::optional<std::string> ReadString(const MessagePackValue& v) {
  if (v.type == msgpack::type::NIL) return std::nullopt;
  if (v.type != msgpack::type::STR) WrongKind(v, "str");
  return std::string(v.via.str.ptr, v.via.str.size);
}

// Reverses WriteDateTime, choosing the form by the body's size. The result is marked UTC whatever
// kind was written, so a local time comes back as the same moment in UTC. Nil is refused, as there
// is no absent date.
engine::DateTime ReadDateTime(const MessagePackValue& v) {
  if (v.type != msgpack::type::EXT) WrongKind(v, "timestamp");
  if (v.via.ext.type() != kTimestampExt) Fail("ext of type " + std::to_string(v.via.ext.type()) + " is not a timestamp");
  const char* p = v.via.ext.data();
  int64_t seconds = 0;
  uint32_t nanoseconds = 0;
  switch (v.via.ext.size) {
    case 4: seconds = static_cast<int64_t>(ReadBigEndian(p, 4)); break;
    case 8: {
      const uint64_t packed = ReadBigEndian(p, 8);
      nanoseconds = static_cast<uint32_t>(packed >> 34);
      seconds = static_cast<int64_t>(packed & ((1ULL << 34) - 1));
      break;
    }
    case 12:
      nanoseconds = static_cast<uint32_t>(ReadBigEndian(p, 4));
      // The cast back to signed restores seconds before 1970.
      seconds = static_cast<int64_t>(ReadBigEndian(p + 4, 8));
      break;
    default: Fail("timestamp of " + std::to_string(v.via.ext.size) + " bytes");
  }
  // The 30-bit field can hold up to 1,073,741,823 and the 32-bit one even more, so values of a
  // full second or above have to be refused.
  if (nanoseconds > 999'999'999U) Fail("timestamp nanoseconds out of range");
  // Must come before the multiplication below: the 12-byte form can carry any 64-bit second, and a
  // large one would overflow when turned into ticks.
  if (seconds < kMinUnixSeconds || seconds > kMaxUnixSeconds) Fail("timestamp outside the dates a date-time holds");
  // What is finer than a tick is dropped: 150 nanoseconds become 1 tick.
  const int64_t ticks =
      engine::DateTime::UnixEpochTicks + seconds * engine::DateTime::TicksPerSecond + nanoseconds / 100;
  return engine::DateTime{ticks, engine::DateTimeKind::Utc};
}

// The span points into the unpacked tree and copies nothing, so it must not be kept beyond the
// read call in DeserializeWith. Nil fails here; callers that allow it test for it first.
std::span<const MessagePackValue> ReadArray(const MessagePackValue& v) {
  if (v.type != msgpack::type::ARRAY) WrongKind(v, "array");
  return {v.via.array.ptr, v.via.array.size};
}

// Nil gives a null pointer. One element that is no int32 fails the whole array.
std::shared_ptr<std::vector<int32_t>> ReadIntArray(const MessagePackValue& v) {
  if (v.type == msgpack::type::NIL) return nullptr;
  auto elements = ReadArray(v);
  auto values = std::make_shared<std::vector<int32_t>>();
  values->reserve(elements.size());
  for (const auto& e : elements) values->push_back(ReadInt(e));
  return values;
}

}  // namespace mpk

// ---- formatters ----

void LevelProgressExtendable_PlanInfoFormatter::Serialize(MessagePackWriter& w, const std::shared_ptr<PlanInfo>& v) {
  // A null record still writes one nil, so it keeps its place when it stands in an array or in a
  // field.
  if (!v) return w.WriteNil();
  // The count must equal the number of values written below. The data has no end mark for an
  // array, so a wrong count would shift everything that follows.
  w.WriteArrayHeader(3);
  w.WriteInt(v->index);
  w.WriteString(v->fillColor);
  w.WriteIntArray(v->indices);
}

std::shared_ptr<PlanInfo> LevelProgressExtendable_PlanInfoFormatter::Deserialize(const MessagePackValue& value) {
  auto elements = RecordElements(value);
  if (!elements) return nullptr;
  auto plan = std::make_shared<PlanInfo>();
  for (size_t i = 0; i < elements->size(); ++i) {
    const auto& e = (*elements)[i];
    switch (i) {
      case 0: plan->index = mpk::ReadInt(e); break;
      // The field has no absent state, so nil becomes an empty text, which Plan then shows as
      // opaque black.
      case 1: plan->fillColor = mpk::ReadString(e).value_or(""); break;
      case 2: plan->indices = mpk::ReadIntArray(e); break;
      default: break;  // positions the layout does not have are skipped
    }
  }
  return plan;
}

void LevelProgressExtendable_AreaInfoFormatter::Serialize(MessagePackWriter& w, const std::shared_ptr<AreaInfo>& v) {
  if (!v) return w.WriteNil();
  w.WriteArrayHeader(4);
  w.WriteInt(v->index);
  w.WriteFloat(v->fontSize);
  w.WriteFloat(v->centerX);
  w.WriteFloat(v->centerY);
}

// The index slot must hold an integer and the other three floats; a font size stored as the
// integer 12 makes the read fail.
std::shared_ptr<AreaInfo> LevelProgressExtendable_AreaInfoFormatter::Deserialize(const MessagePackValue& value) {
  auto elements = RecordElements(value);
  if (!elements) return nullptr;
  auto area = std::make_shared<AreaInfo>();
  for (size_t i = 0; i < elements->size(); ++i) {
    const auto& e = (*elements)[i];
    switch (i) {
      case 0: area->index = mpk::ReadInt(e); break;
      case 1: area->fontSize = mpk::ReadFloat(e); break;
      case 2: area->centerX = mpk::ReadFloat(e); break;
      case 3: area->centerY = mpk::ReadFloat(e); break;
      default: break;
    }
  }
  return area;
}

// Stored as its number, so renumbering the enumerators would change the meaning of records already
// saved.
void LevelInfoSuperscriptTypeEnumFormatter::Serialize(MessagePackWriter& w, LevelInfoSuperscriptTypeEnum v) {
  w.WriteInt(static_cast<int32_t>(v));
}
LevelInfoSuperscriptTypeEnum LevelInfoSuperscriptTypeEnumFormatter::Deserialize(const MessagePackValue& value) {
  // Checks that the value is an int32, not that an enumerator exists for it.
  return static_cast<LevelInfoSuperscriptTypeEnum>(mpk::ReadInt(value));
}
void LevelInfoUnlockEnumFormatter::Serialize(MessagePackWriter& w, LevelInfoUnlockEnum v) {
  w.WriteInt(static_cast<int32_t>(v));
}
LevelInfoUnlockEnum LevelInfoUnlockEnumFormatter::Deserialize(const MessagePackValue& value) {
  return static_cast<LevelInfoUnlockEnum>(mpk::ReadInt(value));
}

void LevelInfoExtendableFormatter::Serialize(MessagePackWriter& w, const std::shared_ptr<LevelInfoExtendable>& v) {
  if (!v) return w.WriteNil();
  // A new field belongs after the tenth. Records saved before then lack that slot and keep its
  // default, while a field put in between would move every later one to a wrong slot.
  w.WriteArrayHeader(10);
  w.WriteString(v->id);
  w.WriteString(v->sizeType);
  w.WriteString(v->imageType);
  LevelInfoSuperscriptTypeEnumFormatter::Serialize(w, v->superscriptType);
  LevelInfoUnlockEnumFormatter::Serialize(w, v->unlockType);
  w.WriteString(v->thumbnailImageAddress);
  w.WriteString(v->zipAddress);
  w.WriteString(v->tag);
  // The time's kind is not stored: a time of unspecified kind is read back with the same clock
  // value, but as UTC.
  w.WriteDateTime(v->onlineDate);
  w.WriteFloat(v->thumbnailClipPos);
}

std::shared_ptr<LevelInfoExtendable> LevelInfoExtendableFormatter::Deserialize(const MessagePackValue& value) {
  auto elements = RecordElements(value);
  if (!elements) return nullptr;
  auto level = std::make_shared<LevelInfoExtendable>();
  for (size_t i = 0; i < elements->size(); ++i) {
    const auto& e = (*elements)[i];
    switch (i) {
      // The id becomes an empty text for nil, while the optional texts below stay absent.
      case 0: level->id = mpk::ReadString(e).value_or(""); break;
      case 1: level->sizeType = mpk::ReadString(e); break;
      case 2: level->imageType = mpk::ReadString(e); break;
      case 3: level->superscriptType = LevelInfoSuperscriptTypeEnumFormatter::Deserialize(e); break;
      case 4: level->unlockType = LevelInfoUnlockEnumFormatter::Deserialize(e); break;
      case 5: level->thumbnailImageAddress = mpk::ReadString(e); break;
      case 6: level->zipAddress = mpk::ReadString(e); break;
      case 7: level->tag = mpk::ReadString(e); break;
      // Nil in this slot makes the read fail; only a record too short to reach it keeps the
      // default date.
      case 8: level->onlineDate = mpk::ReadDateTime(e); break;
      case 9: level->thumbnailClipPos = mpk::ReadFloat(e); break;
      default: break;
    }
  }
  return level;
}

void LevelProgressExtendableFormatter::Serialize(MessagePackWriter& w,
                                                 const std::shared_ptr<LevelProgressExtendable>& v) {
  if (!v) return w.WriteNil();
  w.WriteArrayHeader(8);
  w.WriteInt(v->playTime);
  w.WriteInt(v->percentage);
  // Null is kept apart on two levels: a null array is a single nil in this slot, while an array
  // holding one null plan is a header of 1 followed by nil.
  if (v->plans) {
    w.WriteArrayHeader(static_cast<uint32_t>(v->plans->size()));
    for (const auto& p : *v->plans) LevelProgressExtendable_PlanInfoFormatter::Serialize(w, p);
  } else {
    w.WriteNil();
  }
  if (v->areas) {
    w.WriteArrayHeader(static_cast<uint32_t>(v->areas->size()));
    for (const auto& a : *v->areas) LevelProgressExtendable_AreaInfoFormatter::Serialize(w, a);
  } else {
    w.WriteNil();
  }
  w.WriteIntArray(v->previousOperation);
  // The picture info is nested as a complete record of its own, or as nil, and takes up one slot
  // either way.
  LevelInfoExtendableFormatter::Serialize(w, v->levelInfo);
  w.WriteBool(v->resultNoWatermark);
  w.WriteBool(v->favourite);
}

std::shared_ptr<LevelProgressExtendable> LevelProgressExtendableFormatter::Deserialize(const MessagePackValue& value) {
  auto elements = RecordElements(value);
  if (!elements) return nullptr;
  auto progress = std::make_shared<LevelProgressExtendable>();
  for (size_t i = 0; i < elements->size(); ++i) {
    const auto& e = (*elements)[i];
    switch (i) {
      case 0: progress->playTime = mpk::ReadInt(e); break;
      case 1: progress->percentage = mpk::ReadInt(e); break;
      case 2:
        // ReadArray would throw on nil, so it is tested first and leaves plans null. An empty
        // array gives an empty PlanArray instead.
        if (!mpk::IsNil(e)) {
          progress->plans = std::make_shared<LevelProgressExtendable::PlanArray>();
          // A nil element is pushed as a null plan rather than left out, so the plans behind it
          // keep their slots.
          for (const auto& p : mpk::ReadArray(e))
            progress->plans->push_back(LevelProgressExtendable_PlanInfoFormatter::Deserialize(p));
        }
        break;
      case 3:
        // Nil and empty are kept apart here as they are for the plans.
        if (!mpk::IsNil(e)) {
          progress->areas = std::make_shared<LevelProgressExtendable::AreaArray>();
          for (const auto& a : mpk::ReadArray(e))
            progress->areas->push_back(LevelProgressExtendable_AreaInfoFormatter::Deserialize(a));
        }
        break;
      case 4: progress->previousOperation = mpk::ReadIntArray(e); break;
      case 5: progress->levelInfo = LevelInfoExtendableFormatter::Deserialize(e); break;
      case 6: progress->resultNoWatermark = mpk::ReadBool(e); break;
      case 7: progress->favourite = mpk::ReadBool(e); break;
      default: break;
    }
  }
  // The id, the detail text and the image file addresses have no slot in the layout, so they come
  // back at their defaults.
  return progress;
}

void AchievementRecordFormatter::Serialize(MessagePackWriter& w, const std::shared_ptr<AchievementRecord>& v) {
  if (!v) return w.WriteNil();
  w.WriteArrayHeader(6);
  w.WriteInt(v->currentProgress());
  w.WriteBool(v->claimed());
  w.WriteInt(v->currentTask);
  w.WriteInt(v->rewardTask);
  w.WriteBool(v->completed);
  w.WriteBool(v->rewardCompleted);
}

std::shared_ptr<AchievementRecord> AchievementRecordFormatter::Deserialize(const MessagePackValue& value) {
  auto elements = RecordElements(value);
  if (!elements) return nullptr;
  auto record = std::make_shared<AchievementRecord>();
  // These two go into the record through one SetStored call, so they are gathered first. Starting
  // from the new record's own values keeps the defaults where the array is too short.
  int32_t progress = record->currentProgress();
  bool claimed = record->claimed();
  for (size_t i = 0; i < elements->size(); ++i) {
    const auto& e = (*elements)[i];
    switch (i) {
      case 0: progress = mpk::ReadInt(e); break;
      case 1: claimed = mpk::ReadBool(e); break;
      case 2: record->currentTask = mpk::ReadInt(e); break;
      case 3: record->rewardTask = mpk::ReadInt(e); break;
      case 4: record->completed = mpk::ReadBool(e); break;
      case 5: record->rewardCompleted = mpk::ReadBool(e); break;
      default: break;
    }
  }
  // Runs after the loop, so both values are set together even if the data held only one of them or
  // neither.
  record->SetStored(progress, claimed);
  return record;
}

// ---- the serializer ----

namespace {

msgpack::object_handle Unpack(std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options) {
  // No container or text can declare more elements or bytes than the input
  // holds, so a damaged length never makes the reader allocate beyond it.
  const size_t n = bytes.size();
  // The limits stand for array, map, str, bin and ext sizes, then depth. A negative depth is
  // raised to 0 first, since the cast would otherwise turn it into a huge limit.
  const msgpack::unpack_limit limit(n, n, n, n, n, static_cast<size_t>(std::max(options.maximumDepth, 0)));
  // unpack moves this behind the first value. It is not looked at afterwards, which is why
  // trailing bytes are ignored.
  size_t offset = 0;
  // The handlers run from narrow to broad. depth_size_overflow is a kind of size_overflow, and all
  // of them are unpack errors, so another order would hide the more exact messages.
  try {
    return msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), n, offset, nullptr, nullptr, limit);
  } catch (const msgpack::insufficient_bytes&) {
    Fail("MessagePack data ends early");
  } catch (const msgpack::depth_size_overflow&) {
    Fail("MessagePack data nests deeper than " + std::to_string(options.maximumDepth));
  } catch (const msgpack::size_overflow&) {
    Fail("MessagePack data declares more than it holds");
  } catch (const msgpack::unpack_error& e) {
    Fail(std::string("MessagePack data unreadable: ") + e.what());
  }
}

// Unpacks the bytes and hands the root value to read. The result must own its data, because the
// tree is gone once this returns.
template <class T, class Read>
T DeserializeWith(std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options, Read read) {
  // Held in a local so that the tree stays alive while read walks through it.
  auto handle = Unpack(bytes, options);
  return read(handle.get());
}

// Gives each call a fresh writer, so nothing carries over from one value to the next.
template <class Write>
std::vector<uint8_t> SerializeWith(Write write) {
  MessagePackWriter writer;
  write(writer);
  return writer.Bytes();
}

}  // namespace

// Ties type T to formatter F by defining both specialisations the header declares. The options are
// unnamed in Serialize because they only limit reading.
#define BRINDLEMERE_RECORD_TYPE(T, F)                                                                     \
  template <>                                                                                              \
  std::vector<uint8_t> MessagePackSerializer::Serialize<T>(const T& value, const MessagePackSerializerOptions&) { \
    return SerializeWith([&](MessagePackWriter& w) { F::Serialize(w, value); });                          \
  }                                                                                                        \
  template <>                                                                                              \
  T MessagePackSerializer::Deserialize<T>(std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options) { \
    return DeserializeWith<T>(bytes, options, [](const MessagePackValue& v) { return F::Deserialize(v); }); \
  }

// A type declared in the header but defined neither here nor below would compile in its callers
// and then fail to link.
BRINDLEMERE_RECORD_TYPE(std::shared_ptr<LevelProgressExtendable>, LevelProgressExtendableFormatter)
BRINDLEMERE_RECORD_TYPE(std::shared_ptr<LevelInfoExtendable>, LevelInfoExtendableFormatter)
BRINDLEMERE_RECORD_TYPE(std::shared_ptr<PlanInfo>, LevelProgressExtendable_PlanInfoFormatter)
BRINDLEMERE_RECORD_TYPE(std::shared_ptr<AreaInfo>, LevelProgressExtendable_AreaInfoFormatter)
BRINDLEMERE_RECORD_TYPE(std::shared_ptr<AchievementRecord>, AchievementRecordFormatter)
BRINDLEMERE_RECORD_TYPE(LevelInfoSuperscriptTypeEnum, LevelInfoSuperscriptTypeEnumFormatter)
BRINDLEMERE_RECORD_TYPE(LevelInfoUnlockEnum, LevelInfoUnlockEnumFormatter)

#undef BRINDLEMERE_RECORD_TYPE

// Arrays through the generic array formatter over the element formatter.
namespace {
// Adds the array header and the loop, and leaves each element to F, which also decides what a null
// or nil element means. The array itself is a plain vector without an absent state, so nil in its
// place fails in ReadArray.
template <class Element, class F>
struct ArrayFormatter {
  static void Serialize(MessagePackWriter& w, const std::vector<Element>& values) {
    w.WriteArrayHeader(static_cast<uint32_t>(values.size()));
    for (const auto& v : values) F::Serialize(w, v);
  }
  static std::vector<Element> Deserialize(const MessagePackValue& value) {
    std::vector<Element> out;
    for (const auto& e : mpk::ReadArray(value)) out.push_back(F::Deserialize(e));
    return out;
  }
};
// Lets plain texts pass through ArrayFormatter. A nil element throws instead of turning into an
// empty text, so a missing entry is not mistaken for an empty one.
struct StringElementFormatter {
  static void Serialize(MessagePackWriter& w, const std::string& v) { w.WriteString(v); }
  static std::string Deserialize(const MessagePackValue& v) {
    auto text = mpk::ReadString(v);
    if (!text) Fail("nil where a text was expected");
    return *text;
  }
};
}  // namespace

template <>
std::vector<uint8_t> MessagePackSerializer::Serialize<LevelProgressExtendable::PlanArray>(
    const LevelProgressExtendable::PlanArray& value, const MessagePackSerializerOptions&) {
  // Writes the array by itself, in the same bytes that the plans slot of a progress record holds.
  return SerializeWith([&](MessagePackWriter& w) {
    ArrayFormatter<std::shared_ptr<PlanInfo>, LevelProgressExtendable_PlanInfoFormatter>::Serialize(w, value);
  });
}
template <>
LevelProgressExtendable::PlanArray MessagePackSerializer::Deserialize<LevelProgressExtendable::PlanArray>(
    std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options) {
  // Unlike the plans slot of a progress record, nil at the top fails here, since the result is a
  // vector and not a pointer.
  return DeserializeWith<LevelProgressExtendable::PlanArray>(bytes, options, [](const MessagePackValue& v) {
    return ArrayFormatter<std::shared_ptr<PlanInfo>, LevelProgressExtendable_PlanInfoFormatter>::Deserialize(v);
  });
}
template <>
std::vector<uint8_t> MessagePackSerializer::Serialize<LevelProgressExtendable::AreaArray>(
    const LevelProgressExtendable::AreaArray& value, const MessagePackSerializerOptions&) {
  return SerializeWith([&](MessagePackWriter& w) {
    ArrayFormatter<std::shared_ptr<AreaInfo>, LevelProgressExtendable_AreaInfoFormatter>::Serialize(w, value);
  });
}
template <>
LevelProgressExtendable::AreaArray MessagePackSerializer::Deserialize<LevelProgressExtendable::AreaArray>(
    std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options) {
  return DeserializeWith<LevelProgressExtendable::AreaArray>(bytes, options, [](const MessagePackValue& v) {
    return ArrayFormatter<std::shared_ptr<AreaInfo>, LevelProgressExtendable_AreaInfoFormatter>::Deserialize(v);
  });
}
template <>
std::vector<uint8_t> MessagePackSerializer::Serialize<AchievementRecordArray>(const AchievementRecordArray& value,
                                                                              const MessagePackSerializerOptions&) {
  // Null achievement records go out as nil and come back as null, so positions in the array are
  // kept.
  return SerializeWith([&](MessagePackWriter& w) {
    ArrayFormatter<std::shared_ptr<AchievementRecord>, AchievementRecordFormatter>::Serialize(w, value);
  });
}
template <>
AchievementRecordArray MessagePackSerializer::Deserialize<AchievementRecordArray>(
    std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options) {
  return DeserializeWith<AchievementRecordArray>(bytes, options, [](const MessagePackValue& v) {
    return ArrayFormatter<std::shared_ptr<AchievementRecord>, AchievementRecordFormatter>::Deserialize(v);
  });
}
template <>
std::vector<uint8_t> MessagePackSerializer::Serialize<StringArray>(const StringArray& value,
                                                                   const MessagePackSerializerOptions&) {
  return SerializeWith([&](MessagePackWriter& w) { ArrayFormatter<std::string, StringElementFormatter>::Serialize(w, value); });
}
template <>
StringArray MessagePackSerializer::Deserialize<StringArray>(std::span<const uint8_t> bytes,
                                                            const MessagePackSerializerOptions& options) {
  // The texts are copied out of the tree, so the returned array does not depend on the input
  // bytes.
  return DeserializeWith<StringArray>(bytes, options, [](const MessagePackValue& v) {
    return ArrayFormatter<std::string, StringElementFormatter>::Deserialize(v);
  });
}

}  // namespace data
