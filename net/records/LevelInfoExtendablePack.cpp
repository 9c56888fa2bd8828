/*
 * Writes and reads the offline list through one shared registry, so both directions use the same
 * key table for each pack.
 */
#include "net/records/LevelInfoExtendablePack.h"

#include "net/json/JsonTypeRegistry.h"

namespace net {

std::string WriteLevelInfoExtendablePackList(const LevelInfoExtendablePackList& list) {
  return JsonTypeRegistry::Shared().WriteDocument(list);
}

LevelInfoExtendablePackList ReadLevelInfoExtendablePackList(std::string_view bytes) {
  return JsonTypeRegistry::Shared().ReadDocument<LevelInfoExtendablePackList>(bytes);
}

}  // namespace net
