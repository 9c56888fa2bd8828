#pragma once
// What a web request hands to the machinery that carries it out, and that
// machinery's interface. `WebRequest` builds a `WebTransfer`, gives it to the
// installed backend (the libcurl one, or a scripted fake in unit tests), and the
// backend calls `Finish` once, from any thread. Finished transfers are queued
// and their requests' completion events fire on the main thread, in the order
// the transfers finished, at the frame loop's platform step.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

// "InProgress", "Success", "ConnectionError", "ProtocolError", "DataProcessingError".
const char* WebRequestResultName(WebRequestResult result);

// A response body larger than this ends the transfer as a connection error.
inline constexpr std::size_t kMaxWebResponseBytes = 64u * 1024u * 1024u;
// Redirects followed before a transfer fails.
inline constexpr long kMaxWebRedirects = 5;

struct WebTransferSpec {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // in the order they are sent
  std::string body;
  int timeoutSeconds = 0;  // the whole transfer; 0: no limit
  bool decodeImage = false;
};

// Pixels of a decoded PNG or JPEG body, made on the backend's thread. The
// texture itself is made on the main thread when the request completes.
struct WebImage {
  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;  // bottom row first, as textures store them
};

struct WebTransferOutcome {
  WebRequestResult result = WebRequestResult::ConnectionError;
  long responseCode = 0;
  std::string error;
  std::vector<uint8_t> data;
  std::unique_ptr<WebImage> image;
};

class WebRequest;

// One attempt's shared state. Its description never changes once started; the
// counters and the abort flag are shared with the backend's thread.
class WebTransfer {
 public:
  explicit WebTransfer(WebTransferSpec spec) : spec_(std::move(spec)) {}

  const WebTransferSpec& spec() const { return spec_; }

  // Download counters for progress; `expectedBytes` 0 while the length is unknown.
  std::atomic<uint64_t> receivedBytes{0};
  std::atomic<uint64_t> expectedBytes{0};
  // Set on the main thread by Abort; a backend stops the transfer when it sees it.
  std::atomic<bool> abortRequested{false};

  // Hands the outcome back. Called once by the backend, from any thread;
  // later calls are ignored.
  void Finish(WebTransferOutcome outcome);

 private:
  friend class WebRequest;
  friend class WebCompletions;
  const WebTransferSpec spec_;
  std::atomic<bool> finished_{false};
  WebTransferOutcome outcome_;
  WebRequest* owner_ = nullptr;  // main thread only; cleared when the request goes away
  std::weak_ptr<WebTransfer> self_;
};

// A way of carrying out transfers. Start and Abort are called on the main thread.
class WebBackend {
 public:
  virtual ~WebBackend() = default;
  virtual void Start(std::shared_ptr<WebTransfer> transfer) = 0;
  // Stops a running transfer soon; it still finishes through Finish. The
  // request reports it as aborted whatever the backend's outcome was.
  virtual void Abort(const std::shared_ptr<WebTransfer>& transfer) = 0;
  // Called at the platform step just before completion events fire; a backend
  // that runs on game time (the fake) finishes what is due here.
  virtual void Pump() {}
};

}  // namespace engine
