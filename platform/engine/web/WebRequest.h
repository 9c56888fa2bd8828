#pragma once
// The engine's web request: one HTTP(S) GET or POST, or a "file://" read, run
// in the background and reported on the main thread.
//
//   auto request = engine::WebRequest::Get("https://127.0.0.1:8443/api/...");
//   request->timeout = 10;
//   request->SetRequestHeader("x-client-version", "1.0.0");
//   request->SendWebRequest().OnCompleted([&] {
//     if (request->result() == engine::WebRequestResult::Success) Use(request->text());
//   });
//
// Completion events fire on the main thread at the frame loop's platform step,
// in the order the transfers finished. A request that is sent always gets its
// event, also after Abort or Dispose, unless the object itself is destroyed.
// Certificates are checked against the system's authorities (plus one extra
// authority file, for tests and the development server); there is no way to
// accept an unverified server.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/web/WebBackend.h"

namespace engine {

class WebRequest;

// Thrown when a request cannot be created: an address whose scheme is not
// http, https or file, a malformed address, or a header that would break the
// request's head.
class WebRequestError : public TracedException {
 public:
  using TracedException::TracedException;
};

// The handle `SendWebRequest` returns: progress and the completion event.
class WebRequestAsyncOperation {
 public:
  bool isDone() const;
  float progress() const;
  WebRequest& webRequest() const { return *request_; }
  // Runs `callback` on the main thread when the request completes; at once
  // when it already has. Callbacks run in the order they were added.
  void OnCompleted(std::function<void()> callback);
  // The completion event as a task: `co_await operation.AsTask()` resumes
  // inside the event, so the body is read before anyone disposes the request.
  Task<> AsTask();

 private:
  friend class WebRequest;
  explicit WebRequestAsyncOperation(WebRequest& request) : request_(&request) {}
  WebRequest* request_;
  std::vector<std::function<void()>> callbacks_;
};

class WebRequest {
 public:
  // A GET whose body is kept as bytes and text.
  static std::unique_ptr<WebRequest> Get(const std::string& url);
  // A POST of URL-encoded form fields, in the order given.
  static std::unique_ptr<WebRequest> PostForm(const std::string& url,
                                              const std::vector<std::pair<std::string, std::string>>& fields);
  // A POST of a raw JSON body; "Content-Type: application/json" is set first
  // and can be replaced with SetRequestHeader.
  static std::unique_ptr<WebRequest> PostJson(const std::string& url, std::string json);
  // A GET whose body is decoded (PNG or JPEG, by content) into a texture. A
  // body that does not decode is a data-processing error. `nonReadable`
  // textures serve for drawing only.
  static std::unique_ptr<WebRequest> GetTexture(const std::string& url, bool nonReadable = false);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return spec_.url; }
  const std::string& method() const { return spec_.method; }
  bool nonReadable() const { return nonReadable_; }

  // Seconds for the whole transfer; 0 (the default) waits without limit.
  int timeout = 0;

  // Sets a header; headers go out in the order they were first set, and
  // setting one again replaces its value in place. An empty value is sent as
  // an empty header. Names and values that would break the request's head
  // throw WebRequestError.
  void SetRequestHeader(const std::string& name, const std::string& value);
  std::string GetRequestHeader(const std::string& name) const;

  // Starts the transfer. Sending twice, or after Dispose, throws WebRequestError.
  WebRequestAsyncOperation& SendWebRequest();

  bool isDone() const { return done_; }
  WebRequestResult result() const { return result_; }
  // The result kind's name, for logs ("Success", "ProtocolError", …).
  const char* resultName() const { return WebRequestResultName(result_); }
  // Empty on success; the status line for a protocol error; the transport's
  // text for a connection error; "Request aborted" after Abort.
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }
  // Received bytes / announced length while running (0 while unknown); 1 after
  // a success.
  float downloadProgress() const;
  // The body. Kept after a success, a protocol error (an error page) and a
  // data-processing error; empty after Dispose.
  const std::vector<uint8_t>& data() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }
  // The decoded texture of a texture request that succeeded; null otherwise
  // and after Dispose. The request owns it: Dispose and destruction destroy it
  // at the end of the frame, so a caller that keeps drawing it keeps the request.
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  // Hands the decoded texture over to the caller, who keeps it; the request
  // then no longer destroys it.
  std::shared_ptr<Texture2D> TakeTexture() { return std::move(texture_); }

  // Stops a running transfer; its completion event still fires, reporting a
  // connection error "Request aborted". Does nothing before Send or after the end.
  void Abort();
  // Releases the body and the downloaded texture (destroyed at the end of the
  // frame); aborts first when still running.
  void Dispose();
  bool isDisposed() const { return disposed_; }

  // The backend every request sent from now on uses; nullptr installs the
  // libcurl backend again. Unit tests install a FakeWebBackend.
  static void SetBackend(std::unique_ptr<WebBackend> backend);
  // Stops the backend (its thread ends; running transfers are dropped). The
  // player calls it on the way out, while the TLS library is still there; a
  // later request starts a new backend.
  static void ShutdownBackend();
  static WebBackend& Backend();

  // One optional extra certificate authority file (PEM), trusted on top of the
  // system's authorities; empty for none. The app's "--ca-file" sets it.
  static void SetExtraCaFile(const std::filesystem::path& file);
  static std::filesystem::path ExtraCaFile();

 private:
  friend class WebCompletions;
  WebRequest(WebTransferSpec spec, bool nonReadable);
  static std::unique_ptr<WebRequest> Make(const std::string& method, const std::string& url);
  void OnFinished(WebTransferOutcome outcome, bool aborted);
  void ReleaseTexture();

  WebTransferSpec spec_;
  bool nonReadable_ = false;
  std::shared_ptr<WebTransfer> transfer_;
  std::unique_ptr<WebRequestAsyncOperation> operation_;
  bool sent_ = false;
  bool done_ = false;
  bool disposed_ = false;
  bool aborted_ = false;
  WebRequestResult result_ = WebRequestResult::InProgress;
  std::string error_;
  long responseCode_ = 0;
  float lastProgress_ = 0;
  std::vector<uint8_t> data_;
  std::shared_ptr<Texture2D> texture_;
};

// Percent-encodes every byte but letters, digits and "-._~": "two words" gives "two%20words".
std::string EscapeURL(const std::string& text);
// URL-encodes form fields: "a=1&b=two%20words".
std::string EncodeWebForm(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace engine
