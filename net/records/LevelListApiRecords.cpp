/*
 * Decodes the bytes as one optional RequestResultType, whose pictures are read along with it.
 */
#include "net/records/LevelListApiRecords.h"

#include "net/json/JsonTypeRegistry.h"

namespace net {

std::optional<LevelListApiRecords::RequestResultType> LevelListApiRecords::ReadDocument(std::string_view bytes) {
  return JsonTypeRegistry::Shared().ReadDocument<std::optional<RequestResultType>>(bytes);
}

}  // namespace net
