/*
 * Decodes the bytes as one optional DetailJson through the shared type registry.
 */
#include "net/records/DetailJson.h"

#include "net/json/JsonTypeRegistry.h"

namespace net {

std::optional<DetailJson> DetailJson::Read(std::string_view bytes) {
  return JsonTypeRegistry::Shared().ReadDocument<std::optional<DetailJson>>(bytes);
}

}  // namespace net
