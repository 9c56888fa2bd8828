/*
 * Each Default() builds its descriptor on the first call and hands out that same read-only object
 * afterwards.
 */
#include "data/resources/ResourceLoadDescriptor.h"

namespace data {

const PNG& PNG::Default() {
  static const PNG instance;
  return instance;
}
const WEBP& WEBP::Default() {
  static const WEBP instance;
  return instance;
}
const PDF& PDF::Default() {
  static const PDF instance;
  return instance;
}

}  // namespace data
