#pragma once
// The HTTP requests of the queue: a GET (EngineHttpRequest and
// EngineHttpRequestText), a form POST and a texture GET. An attempt that ends
// in a connection error, a time-out or a repeatable HTTP error status is
// repeated as often as `retryCount` allows; the first repeat is reported on the
// bus. On a phone, every attempt to an http(s) address carries the app's
// identification headers. The outcome is read after the await of Run through
// `succeeded`, `data` and `texture`.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/web/BaseQueuedWebRequest.h"
#include "platform/engine/web/WebRequest.h"

namespace net {

class RequestSlot;

class EngineHttpRequest : public BaseQueuedWebRequest {
 public:
  EngineHttpRequest(WebRequestService& service, int32_t priority);
  ~EngineHttpRequest() override;

  void Dispose() override;
  void ExecuteRequest(const RequestFinishNotifier& serviceNotifier) override;
  // Throws WebRequestAlreadingRunningException unless the request is Idle.
  engine::Task<> Run() override;

  std::string url;
  int32_t timeout = 10;
  // 0: never repeat; -1: repeat until an attempt succeeds or the caller disposes.
  int32_t retryCount = 0;
  bool autoDispose = false;

  bool succeeded() const;
  // The response body when succeeded, else null.
  const std::vector<uint8_t>* data() const;
  // The body as text ("" unless succeeded).
  std::string text() const;
  float progress() const;
  engine::WebRequest* engineRequest() const { return engineRequest_.get(); }
  int32_t retriesLeft() const { return retriesLeft_; }

  // The headers every attempt to `url` carries, in order; none off a phone or
  // for an address without "http".
  static std::vector<std::pair<std::string, std::string>> ClientHeaders(const std::string& url);

  // Pause before the first repeat of a request that repeats without limit;
  // it doubles up to the maximum. Repeats of a limited request wait only for
  // the next frame.
  static constexpr double kFirstRepeatPause = 0.5;
  static constexpr double kMaxRepeatPause = 30.0;

 protected:
  virtual std::unique_ptr<engine::WebRequest> CreateEngineWebRequest();

 private:
  void OnAttemptFinished(engine::WebRequest* attempt, std::shared_ptr<RequestSlot> slot);
  // Disposes an attempt's engine request; the object is kept until the next
  // attempt, since this may run inside that request's own completion event.
  void Retire(engine::WebRequest* attempt);

  int32_t retriesLeft_ = 0;
  double nextPause_ = kFirstRepeatPause;
  std::unique_ptr<engine::WebRequest> engineRequest_;
  // Attempts abandoned by Dispose whose completion event has not fired yet.
  std::vector<std::unique_ptr<engine::WebRequest>> abandoned_;
  std::vector<std::unique_ptr<engine::WebRequest>> retired_;
};

class EngineHttpRequestText : public EngineHttpRequest {
 public:
  using EngineHttpRequest::EngineHttpRequest;
};

class EngineHttpRequestPost : public EngineHttpRequest {
 public:
  using EngineHttpRequest::EngineHttpRequest;
  std::map<std::string, std::string> formData;

 protected:
  std::unique_ptr<engine::WebRequest> CreateEngineWebRequest() override;
};

class EngineHttpRequestTexture : public EngineHttpRequest {
 public:
  using EngineHttpRequest::EngineHttpRequest;
  // The texture serves for drawing only and cannot be read back.
  bool nonReadable = true;
  // The downloaded texture when succeeded, else null. The request owns it.
  std::shared_ptr<engine::Texture2D> texture() const;
  // The downloaded texture when succeeded, handed over: disposing the
  // request no longer destroys it.
  std::shared_ptr<engine::Texture2D> TakeTexture();

 protected:
  std::unique_ptr<engine::WebRequest> CreateEngineWebRequest() override;
};

}  // namespace net
