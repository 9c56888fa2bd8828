/*
 * Decodes the bytes as an array of RequestResultType, using the record formats of the shared
 * registry.
 */
#include "net/records/LaunchDataApiRecords.h"

#include "net/json/JsonTypeRegistry.h"

namespace net {

JsonRecordArray<LaunchDataApiRecords::RequestResultType> LaunchDataApiRecords::ReadDocument(std::string_view bytes) {
  return JsonTypeRegistry::Shared().ReadDocument<JsonRecordArray<RequestResultType>>(bytes);
}

}  // namespace net
