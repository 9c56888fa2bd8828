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

ResourceLoadException::ResourceLoadException(const std::string& url, const std::string& targetDataType,
                                             const std::string& resourceFormat, std::source_location where)
    : engine::TracedException("Resource load Failed !! [" + url + "] [" + targetDataType + "] [" + resourceFormat + "]",
                              where) {}

}  // namespace data
