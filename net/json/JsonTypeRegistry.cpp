/*
 * Creates the shared registry on the first call, once across threads.
 */
#include "net/json/JsonTypeRegistry.h"

namespace net {

JsonTypeRegistry& JsonTypeRegistry::Shared() {
  static JsonTypeRegistry registry;
  return registry;
}

}  // namespace net
