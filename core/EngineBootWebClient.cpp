/*
 * Runs one GET as a coroutine: it sets up the engine's request, suspends until that has finished
 * and copies the outcome into a BootWebResponse. Decoding image bytes is a separate, synchronous
 * step.
 */
#include "core/EngineBootWebClient.h"

#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/web/WebRequest.h"

namespace core {

// The request is taken by value so that it lives in the coroutine's frame across the suspension.
engine::Task<BootWebResponse> EngineBootWebClient::Get(BootWebRequest request) {
  std::shared_ptr<engine::WebRequest> web = engine::WebRequest::Get(request.url);
  web->timeout = timeoutSeconds_;
  for (const auto& [name, value] : request.headers) web->SetRequestHeader(name, value);
  co_await web->SendWebRequest().AsTask();
  BootWebResponse response;
  auto result = web->result();
  response.connectionOrProtocolError =
      result == engine::WebRequestResult::ConnectionError || result == engine::WebRequestResult::ProtocolError;
  response.error = web->error();
  response.resultName = web->resultName();
  response.body = web->text();
  // Comes last: everything the response needs has been copied out by now.
  web->Dispose();
  co_return response;
}

std::optional<std::any> EngineBootWebClient::LoadTexture(const std::string& bytes, int width, int height) {
  auto texture = engine::Texture2D::Create(width, height);
  std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  if (!texture->LoadImage(span)) return std::nullopt;
  return std::any(texture);
}

}  // namespace core
