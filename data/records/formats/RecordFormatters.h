#pragma once
// The formatters behind MessagePackSerializer, one per stored type, over
// msgpack-cxx. Writers emit the shortest forms; readers take a decoded value
// tree (made with the size and depth limits of the options) and check every
// kind.

#ifndef MSGPACK_NO_BOOST
#define MSGPACK_NO_BOOST
#endif
#include <msgpack.hpp>

#include "data/records/formats/MessagePackSerializer.h"

namespace data {

using MessagePackValue = msgpack::object;

// The shortest-form writer the formatters share.
class MessagePackWriter {
 public:
  MessagePackWriter() : packer_(buffer_) {}

  void WriteNil() { packer_.pack_nil(); }
  void WriteBool(bool value) { value ? packer_.pack_true() : packer_.pack_false(); }
  // msgpack-cxx picks the shortest form, and positive values use the unsigned forms.
  void WriteInt(int32_t value) { packer_.pack_int32(value); }
  // Always the float 32 form (msgpack-cxx would shorten whole numbers to integers).
  void WriteFloat(float value);
  void WriteString(const std::string& value);
  void WriteString(const std::optional<std::string>& value);
  void WriteArrayHeader(uint32_t count) { packer_.pack_array(count); }
  void WriteDateTime(const engine::DateTime& value);
  void WriteIntArray(const std::shared_ptr<std::vector<int32_t>>& values);

  std::vector<uint8_t> Bytes() const {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(buffer_.data()),
                                reinterpret_cast<const uint8_t*>(buffer_.data()) + buffer_.size());
  }

 private:
  msgpack::sbuffer buffer_;
  msgpack::packer<msgpack::sbuffer> packer_;
};

namespace mpk {
// Field readers; each throws MessagePackSerializationException on a wrong kind.
bool IsNil(const MessagePackValue& v);
bool ReadBool(const MessagePackValue& v);
int32_t ReadInt(const MessagePackValue& v);
float ReadFloat(const MessagePackValue& v);
std::optional<std::string> ReadString(const MessagePackValue& v);
engine::DateTime ReadDateTime(const MessagePackValue& v);
std::shared_ptr<std::vector<int32_t>> ReadIntArray(const MessagePackValue& v);
// The elements of an array; throws for any other kind.
std::span<const MessagePackValue> ReadArray(const MessagePackValue& v);
}  // namespace mpk

struct LevelProgressExtendable_PlanInfoFormatter {
  static void Serialize(MessagePackWriter& writer, const std::shared_ptr<PlanInfo>& value);
  static std::shared_ptr<PlanInfo> Deserialize(const MessagePackValue& value);
};
struct LevelProgressExtendable_AreaInfoFormatter {
  static void Serialize(MessagePackWriter& writer, const std::shared_ptr<AreaInfo>& value);
  static std::shared_ptr<AreaInfo> Deserialize(const MessagePackValue& value);
};
struct LevelInfoExtendableFormatter {
  static void Serialize(MessagePackWriter& writer, const std::shared_ptr<LevelInfoExtendable>& value);
  static std::shared_ptr<LevelInfoExtendable> Deserialize(const MessagePackValue& value);
};
struct LevelProgressExtendableFormatter {
  static void Serialize(MessagePackWriter& writer, const std::shared_ptr<LevelProgressExtendable>& value);
  static std::shared_ptr<LevelProgressExtendable> Deserialize(const MessagePackValue& value);
};
struct LevelInfoSuperscriptTypeEnumFormatter {
  static void Serialize(MessagePackWriter& writer, LevelInfoSuperscriptTypeEnum value);
  static LevelInfoSuperscriptTypeEnum Deserialize(const MessagePackValue& value);
};
struct LevelInfoUnlockEnumFormatter {
  static void Serialize(MessagePackWriter& writer, LevelInfoUnlockEnum value);
  static LevelInfoUnlockEnum Deserialize(const MessagePackValue& value);
};
struct AchievementRecordFormatter {
  static void Serialize(MessagePackWriter& writer, const std::shared_ptr<AchievementRecord>& value);
  static std::shared_ptr<AchievementRecord> Deserialize(const MessagePackValue& value);
};

}  // namespace data
