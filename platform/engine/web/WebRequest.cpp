#include "platform/engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>

#include <curl/curl.h>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/MainQueue.h"
#include "platform/engine/web/CurlWebBackend.h"
#include "platform/engine/web/WebTransferSupport.h"

namespace engine {

const char* WebRequestResultName(WebRequestResult result) {
  switch (result) {
    case WebRequestResult::InProgress: return "InProgress";
    case WebRequestResult::Success: return "Success";
    case WebRequestResult::ConnectionError: return "ConnectionError";
    case WebRequestResult::ProtocolError: return "ProtocolError";
    case WebRequestResult::DataProcessingError: return "DataProcessingError";
  }
  return "InProgress";
}

// ---- the installed backend and the extra authority ----------------------------

namespace {

std::mutex g_settingsMutex;
std::filesystem::path g_extraCaFile;

std::unique_ptr<WebBackend>& BackendSlot();

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsHeaderToken(const std::string& name) {
  if (name.empty()) return false;
  static const std::string extra = "!#$%&'*+-.^_`|~";
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || extra.find(c) != std::string::npos;
  });
}

constexpr const char* kCallbackFailed = "A web request's completion callback ended by an exception";

}  // namespace

// Finished transfers wait here until the frame loop's platform step, where
// their requests' completion events fire on the main thread, oldest first.
class WebCompletions {
 public:
  static WebCompletions& Get() {
    static WebCompletions completions;
    return completions;
  }

  void Post(std::shared_ptr<WebTransfer> transfer) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(transfer));
  }

  // Registers the platform hook with the running loop once. The hook holds a
  // token whose end (the loop going away, as between tests) clears the mark,
  // so the next loop gets its own hook.
  void EnsureHooked() {
    FrameLoop& loop = FrameLoop::Current();
    if (hookedLoop_ == &loop && hooked_) return;
    auto token = std::make_shared<HookToken>(this, &loop);
    hookedLoop_ = &loop;
    hooked_ = true;
    loop.AddHook(FramePhase::Platform, [token] { token->owner->Fire(); });
  }

  void Fire() {
    if (auto& backend = BackendSlot()) backend->Pump();
    std::deque<std::shared_ptr<WebTransfer>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(finished_);
    }
    for (auto& transfer : batch) {
      WebRequest* request = transfer->owner_;
      if (!request || request->transfer_ != transfer) continue;  // destroyed or superseded
      // The batch has left the queue: one request that fails must not take the
      // completions of the others with it.
      try {
        request->OnFinished(std::move(transfer->outcome_), transfer->abortRequested.load());
      } catch (...) {
        Logger::Get().Log(LogType::Error, "The completion of the web request " + transfer->spec().url + " failed");
        Logger::Get().LogException(std::current_exception());
      }
    }
  }

 private:
  struct HookToken {
    HookToken(WebCompletions* o, FrameLoop* l) : owner(o), loop(l) {}
    ~HookToken() {
      if (owner->hookedLoop_ == loop) owner->hooked_ = false;
    }
    WebCompletions* owner;
    FrameLoop* loop;
  };
  std::mutex mutex_;
  std::deque<std::shared_ptr<WebTransfer>> finished_;
  FrameLoop* hookedLoop_ = nullptr;
  bool hooked_ = false;
};

namespace {

std::unique_ptr<WebBackend>& BackendSlot() {
  // The completion queue is made first so that it outlives the backend: a
  // backend that goes away at exit still finishes its transfers into it.
  WebCompletions::Get();
  static std::unique_ptr<WebBackend> backend;
  return backend;
}

}  // namespace

void WebTransfer::Finish(WebTransferOutcome outcome) {
  if (finished_.exchange(true)) return;
  outcome_ = std::move(outcome);
  // The shared pointer the completion queue needs is the one the request holds;
  // the backend always calls Finish through a shared pointer it was given.
  WebCompletions::Get().Post(self_.lock());
}


void WebRequest::SetBackend(std::unique_ptr<WebBackend> backend) { BackendSlot() = std::move(backend); }

void WebRequest::ShutdownBackend() { BackendSlot().reset(); }

WebBackend& WebRequest::Backend() {
  auto& slot = BackendSlot();
  if (!slot) slot = std::make_unique<CurlWebBackend>();
  return *slot;
}

void WebRequest::SetExtraCaFile(const std::filesystem::path& file) {
  std::lock_guard lock(g_settingsMutex);
  g_extraCaFile = file;
}

std::filesystem::path WebRequest::ExtraCaFile() {
  std::lock_guard lock(g_settingsMutex);
  return g_extraCaFile;
}

// ---- creation ---------------------------------------------------------------

std::string EscapeURL(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    // Plain ASCII ranges: the result must not depend on the C library's locale.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string EncodeWebForm(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (auto& [key, value] : fields) {
    if (!body.empty()) body.push_back('&');
    body += EscapeURL(key) + "=" + EscapeURL(value);
  }
  return body;
}

WebRequest::WebRequest(WebTransferSpec spec, bool nonReadable)
    : spec_(std::move(spec)), nonReadable_(nonReadable) {}

WebRequest::~WebRequest() {
  if (transfer_) {
    transfer_->owner_ = nullptr;
    if (!done_) {
      transfer_->abortRequested = true;
      if (auto& backend = BackendSlot()) backend->Abort(transfer_);
    }
  }
  ReleaseTexture();
}

void WebRequest::ReleaseTexture() {
  if (!texture_) return;
  // Destroyed at the end of the frame; a failure to do so must not stop the
  // release (this runs from the destructor too).
  try {
    texture_->Destroy();
  } catch (...) {
    Logger::Get().Log(LogType::Error, "The texture of the web request " + spec_.url + " cannot be destroyed");
    Logger::Get().LogException(std::current_exception());
  }
  texture_.reset();
}

std::unique_ptr<WebRequest> WebRequest::Make(const std::string& method, const std::string& url) {
  // Only http, https and local files can be fetched. Anything else cannot be
  // created, rather than being guessed at and failing on every repeat.
  std::string lower = Lower(url.substr(0, 8));
  bool remote = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  if (!remote && !LocalPathOf(url))
    throw WebRequestError("Cannot create a web request for [" + url + "]: unsupported address");
  if (remote) {
    CURLU* parsed = curl_url();
    CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    curl_url_cleanup(parsed);
    if (code != CURLUE_OK)
      throw WebRequestError("Cannot create a web request for [" + url + "]: " + curl_url_strerror(code));
  }
  WebTransferSpec spec;
  spec.method = method;
  spec.url = url;
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(spec), false));
}

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url) { return Make("GET", url); }

std::unique_ptr<WebRequest> WebRequest::PostForm(const std::string& url,
                                                 const std::vector<std::pair<std::string, std::string>>& fields) {
  auto request = Make("POST", url);
  request->spec_.body = EncodeWebForm(fields);
  request->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
  return request;
}

std::unique_ptr<WebRequest> WebRequest::PostJson(const std::string& url, std::string json) {
  auto request = Make("POST", url);
  request->spec_.body = std::move(json);
  request->SetRequestHeader("Content-Type", "application/json");
  return request;
}

std::unique_ptr<WebRequest> WebRequest::GetTexture(const std::string& url, bool nonReadable) {
  auto request = Make("GET", url);
  request->spec_.decodeImage = true;
  request->nonReadable_ = nonReadable;
  return request;
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  if (sent_) throw WebRequestError("Headers cannot change once a request is sent");
  if (!IsHeaderToken(name)) throw WebRequestError("Invalid header name [" + name + "]");
  if (value.find_first_of("\r\n\0", 0, 3) != std::string::npos)
    throw WebRequestError("Invalid value for header [" + name + "]");
  std::string key = Lower(name);
  for (auto& header : spec_.headers) {
    if (Lower(header.first) == key) {
      header.second = value;
      return;
    }
  }
  spec_.headers.emplace_back(name, value);
}

std::string WebRequest::GetRequestHeader(const std::string& name) const {
  std::string key = Lower(name);
  for (auto& header : spec_.headers)
    if (Lower(header.first) == key) return header.second;
  return {};
}

// ---- running ------------------------------------------------------------------

WebRequestAsyncOperation& WebRequest::SendWebRequest() {
  if (disposed_) throw WebRequestError("A disposed web request cannot be sent");
  if (sent_) throw WebRequestError("A web request can be sent only once");
  if (timeout < 0) throw WebRequestError("A web request's timeout cannot be negative");
  WebCompletions::Get().EnsureHooked();
  sent_ = true;
  spec_.timeoutSeconds = timeout;
  operation_.reset(new WebRequestAsyncOperation(*this));
  transfer_ = std::make_shared<WebTransfer>(spec_);
  transfer_->self_ = transfer_;
  transfer_->owner_ = this;
  Backend().Start(transfer_);
  return *operation_;
}

void WebRequest::Abort() {
  if (!sent_ || done_ || aborted_) return;
  aborted_ = true;
  transfer_->abortRequested = true;
  if (auto& backend = BackendSlot()) backend->Abort(transfer_);
}

void WebRequest::Dispose() {
  if (disposed_) return;
  Abort();
  disposed_ = true;
  data_.clear();
  data_.shrink_to_fit();
  ReleaseTexture();
}

float WebRequest::downloadProgress() const {
  if (done_) return result_ == WebRequestResult::Success ? 1.0f : lastProgress_;
  if (!transfer_) return 0.0f;
  uint64_t expected = transfer_->expectedBytes.load();
  if (expected == 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(transfer_->receivedBytes.load()) / static_cast<float>(expected));
}

void WebRequest::OnFinished(WebTransferOutcome outcome, bool aborted) {
  lastProgress_ = downloadProgress();
  done_ = true;
  if (aborted || aborted_) {
    // Whatever the transfer managed before it stopped, an aborted request
    // reports the abort.
    result_ = WebRequestResult::ConnectionError;
    error_ = "Request aborted";
    responseCode_ = outcome.responseCode;
  } else {
    result_ = outcome.result;
    error_ = std::move(outcome.error);
    responseCode_ = outcome.responseCode;
    if (!disposed_ && result_ != WebRequestResult::ConnectionError) {
      data_ = std::move(outcome.data);
      if (outcome.image) {
        // Pixels were decoded on the worker; the texture is made here, on the main thread.
        try {
          texture_ = Texture2D::Create(outcome.image->width, outcome.image->height);
          texture_->SetPixels32(outcome.image->pixels);
          texture_->Apply(false, nonReadable_);
        } catch (...) {
          texture_.reset();
          result_ = WebRequestResult::DataProcessingError;
          error_ = "Cannot make the texture: " + DescribeException(std::current_exception());
        }
      }
    }
  }
  // A callback may destroy this request; nothing here touches it afterwards.
  auto callbacks = std::move(operation_->callbacks_);
  operation_->callbacks_.clear();
  for (auto& callback : callbacks) RunGuarded(callback, kCallbackFailed);
}

// ---- the operation ------------------------------------------------------------

bool WebRequestAsyncOperation::isDone() const { return request_->isDone(); }

float WebRequestAsyncOperation::progress() const {
  return request_->isDone() ? 1.0f : request_->downloadProgress();
}

void WebRequestAsyncOperation::OnCompleted(std::function<void()> callback) {
  if (request_->isDone()) {
    RunGuarded(callback, kCallbackFailed);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

Task<> WebRequestAsyncOperation::AsTask() {
  CompletionSource<> completion;
  OnCompleted([completion]() mutable { completion.TrySetResult(); });
  return completion.GetTask();
}

}  // namespace engine
