#pragma once
// The web requests the start-up makes itself (the featured-collection popup
// record and its image), as a small interface until the engine's web request
// facility is wired in. Without a client the fetch logs and stops.

#include <any>
#include <utility>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Task.h"

namespace core {

struct BootWebRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
  bool useCertificateHandler = false;  // the app's certificate check for the content server
};

struct BootWebResponse {
  bool connectionOrProtocolError = false;
  std::string error;       // the request's error text
  std::string resultName;  // the name of the request's result
  std::string body;
};

class BootWebClient {
 public:
  virtual ~BootWebClient() = default;
  virtual engine::Task<BootWebResponse> Get(BootWebRequest request) = 0;
  // A texture made from image bytes; none when they are not an image.
  virtual std::optional<std::any> LoadTexture(const std::string& bytes, int width, int height) = 0;
};

}  // namespace core
