#pragma once
// The app's binary records: picture progress, picture records, plans, areas,
// achievement records, and arrays of texts, each a MessagePack array of its
// stored fields in a fixed order (no names in the data).
//
// Writing always uses the shortest forms: int32 as fixint/uint/int of the
// smallest width, float32, str and array headers of the smallest width, nil
// for an absent record, text or array, and date-times as the timestamp
// extension -1 in its 32-, 64- or 96-bit form (local times converted to UTC,
// times of unspecified kind written as they are).
//
// Reading is forgiving about layout and strict about kinds: a record array
// shorter than its layout keeps the constructor defaults for the missing
// fields, elements beyond the layout are skipped whatever they hold, and a
// wrong kind, a cut-short stream or nesting beyond the limit throws
// MessagePackSerializationException. Bytes after the top value are ignored.
//
// Which formatter serves which type is fixed at compile time: the
// achievement model's formatter (AchievementModelMpc) serves
// AchievementRecord, the generated ones (GeneratedResolver) serve the
// picture records and the two enumerations, and the built-in ones the texts,
// numbers and arrays (RecordFormatters.h).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/records/AchievementRecord.h"
#include "data/records/LevelProgressExtendable.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"

namespace data {

struct MessagePackSerializerOptions {
  // Containers nested deeper than this fail the read.
  int maximumDepth = 32;
};

class MessagePackSerializationException : public engine::TracedException {
 public:
  using engine::TracedException::TracedException;
};

using AchievementRecordArray = std::vector<std::shared_ptr<AchievementRecord>>;
using StringArray = std::vector<std::string>;

class MessagePackSerializer {
 public:
  // Supported types: std::shared_ptr of LevelProgressExtendable,
  // LevelInfoExtendable, PlanInfo, AreaInfo, AchievementRecord,
  // LevelProgressExtendable::PlanArray and ::AreaArray; the two
  // enumerations; AchievementRecordArray (null elements are nil) and
  // StringArray (a nil element fails the read).
  template <class T>
  static std::vector<uint8_t> Serialize(const T& value, const MessagePackSerializerOptions& options = {});
  template <class T>
  static T Deserialize(std::span<const uint8_t> bytes, const MessagePackSerializerOptions& options = {});
};

// The types the serializer serves (defined in RecordFormatters.cpp).
#define BRINDLEMERE_MESSAGEPACK_TYPE(T)                                                                  \
  template <>                                                                                            \
  std::vector<uint8_t> MessagePackSerializer::Serialize<T>(const T&, const MessagePackSerializerOptions&); \
  template <>                                                                                            \
  T MessagePackSerializer::Deserialize<T>(std::span<const uint8_t>, const MessagePackSerializerOptions&);
BRINDLEMERE_MESSAGEPACK_TYPE(std::shared_ptr<LevelProgressExtendable>)
BRINDLEMERE_MESSAGEPACK_TYPE(std::shared_ptr<LevelInfoExtendable>)
BRINDLEMERE_MESSAGEPACK_TYPE(std::shared_ptr<PlanInfo>)
BRINDLEMERE_MESSAGEPACK_TYPE(std::shared_ptr<AreaInfo>)
BRINDLEMERE_MESSAGEPACK_TYPE(std::shared_ptr<AchievementRecord>)
BRINDLEMERE_MESSAGEPACK_TYPE(LevelInfoSuperscriptTypeEnum)
BRINDLEMERE_MESSAGEPACK_TYPE(LevelInfoUnlockEnum)
BRINDLEMERE_MESSAGEPACK_TYPE(LevelProgressExtendable::PlanArray)
BRINDLEMERE_MESSAGEPACK_TYPE(LevelProgressExtendable::AreaArray)
BRINDLEMERE_MESSAGEPACK_TYPE(AchievementRecordArray)
BRINDLEMERE_MESSAGEPACK_TYPE(StringArray)
#undef BRINDLEMERE_MESSAGEPACK_TYPE

}  // namespace data
