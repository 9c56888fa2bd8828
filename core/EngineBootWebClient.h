#pragma once
// The start-up's web client over the engine's web request facility: plain GETs
// with the request's headers in order, and textures decoded from image bytes.
// The certificate check is always on in the facility.

#include "core/BootWeb.h"

namespace core {

class EngineBootWebClient : public BootWebClient {
 public:
  // `timeoutSeconds` bounds each fetch; 0 waits without limit.
  explicit EngineBootWebClient(int timeoutSeconds = 10) : timeoutSeconds_(timeoutSeconds) {}
  engine::Task<BootWebResponse> Get(BootWebRequest request) override;
  std::optional<std::any> LoadTexture(const std::string& bytes, int width, int height) override;

 private:
  int timeoutSeconds_;
};

}  // namespace core
