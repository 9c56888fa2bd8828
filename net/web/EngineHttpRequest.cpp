#include "net/web/EngineHttpRequest.h"

#include <algorithm>
#include <utility>

#include "core/BusService.h"
#include "core/ClientHeaders.h"
#include "core/Exceptions.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "core/Utils.h"
#include "net/web/RequestSlot.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace net {

namespace {

void SendRetryMessage(const std::string& url, const char* state) {
  auto* bus = core::Framework::GetService<core::BusService>();
  if (!bus) return;
  core::NetRetryRequestMessage message;
  message.url = url;
  message.state = state;
  bus->SendMessage(message);
}

// Client errors say the request itself is wrong, so asking again cannot help;
// only time-outs and throttling among them are worth another attempt.
bool Repeatable(engine::WebRequestResult result, long status) {
  if (result == engine::WebRequestResult::ConnectionError) return true;
  if (result != engine::WebRequestResult::ProtocolError) return false;
  if (status >= 400 && status < 500) return status == 408 || status == 429;
  return true;
}

}  // namespace

EngineHttpRequest::EngineHttpRequest(WebRequestService& service, int32_t priority)
    : BaseQueuedWebRequest(service, priority) {}

EngineHttpRequest::~EngineHttpRequest() = default;

std::vector<std::pair<std::string, std::string>> EngineHttpRequest::ClientHeaders(const std::string& address) {
  if (address.find("http") == std::string::npos || !engine::Device::Get().isMobilePlatform()) return {};
  return core::ClientHeaders();
}

engine::Task<> EngineHttpRequest::Run() {
  if (state_ != State::Idle) throw core::WebRequestAlreadingRunningException();
  state_ = State::Queued;
  retriesLeft_ = retryCount;
  nextPause_ = kFirstRepeatPause;
  ++runNumber_;
  StartCompletion();
  Enqueue(priority_);
  return CompletionTask();
}

std::unique_ptr<engine::WebRequest> EngineHttpRequest::CreateEngineWebRequest() {
  engine::Logger::Get().Log(engine::LogType::Assert, "<color=#21FF00>【LogEvent】" + url + "</color>");
  return engine::WebRequest::Get(url);
}

std::unique_ptr<engine::WebRequest> EngineHttpRequestPost::CreateEngineWebRequest() {
  std::vector<std::pair<std::string, std::string>> fields(formData.begin(), formData.end());
  return engine::WebRequest::PostForm(url, fields);
}

std::unique_ptr<engine::WebRequest> EngineHttpRequestTexture::CreateEngineWebRequest() {
  return engine::WebRequest::GetTexture(url, nonReadable);
}

std::shared_ptr<engine::Texture2D> EngineHttpRequestTexture::texture() const {
  return succeeded() ? engineRequest()->texture() : nullptr;
}

std::shared_ptr<engine::Texture2D> EngineHttpRequestTexture::TakeTexture() {
  return succeeded() ? engineRequest()->TakeTexture() : nullptr;
}

void EngineHttpRequest::ExecuteRequest(const RequestFinishNotifier& serviceNotifier) {
  auto slot = std::make_shared<RequestSlot>(serviceNotifier, priority_);
  if (state_ != State::Queued) return;  // disposed while it waited: the slot goes back at once
  // Engine requests released inside their own completion event are kept
  // until here, so none is destroyed while its event is still being delivered.
  retired_.clear();
  std::unique_ptr<engine::WebRequest> made;
  try {
    // The engine checks every server's certificate chain and host name; there
    // is nothing to switch off here.
    made = CreateEngineWebRequest();
    made->timeout = timeout;
    for (const auto& [name, value] : ClientHeaders(url)) made->SetRequestHeader(name, value);
  } catch (...) {
    engine::LogError("Failed to create a web request for [" + url + "]");
    engineRequest_.reset();
    state_ = State::Finished;
    Signal();
    return;
  }
  engineRequest_ = std::move(made);
  state_ = State::Running;
  if (retryCount - retriesLeft_ == 1) SendRetryMessage(url, "request");
  engine::WebRequest* attempt = engineRequest_.get();
  try {
    attempt->SendWebRequest().OnCompleted([this, attempt, slot] { OnAttemptFinished(attempt, slot); });
  } catch (...) {
    engine::LogError("Failed to create a web request for [" + url + "]");
    retired_.push_back(std::move(engineRequest_));
    state_ = State::Finished;
    Signal();
  }
}

void EngineHttpRequest::Retire(engine::WebRequest* attempt) {
  auto it = std::find_if(abandoned_.begin(), abandoned_.end(), [attempt](const auto& r) { return r.get() == attempt; });
  if (it != abandoned_.end()) {
    (*it)->Dispose();
    retired_.push_back(std::move(*it));
    abandoned_.erase(it);
  } else if (engineRequest_.get() == attempt) {
    engineRequest_->Dispose();
    retired_.push_back(std::move(engineRequest_));
  }
}

// Runs inside the engine request's completion event; `this` is alive, since
// the event only fires for an engine request this object still holds.
void EngineHttpRequest::OnAttemptFinished(engine::WebRequest* attempt, std::shared_ptr<RequestSlot> slot) {
  if (engineRequest_.get() != attempt || state_ != State::Running) {
    Retire(attempt);
    slot->Give();
    return;
  }
  const auto result = attempt->result();
  const bool success = result == engine::WebRequestResult::Success;
  const int32_t repeats = retryCount - retriesLeft_;
  if (repeats == 1) {
    SendRetryMessage(url, success ? "request_success" : "request_fail");
  } else if (repeats > 1 && success) {
    SendRetryMessage(url, "request_success");
  }
  if (Repeatable(result, attempt->responseCode()) && retriesLeft_ != 0) {
    Retire(attempt);
    state_ = State::Queued;
    --retriesLeft_;
    if (retryCount < 0) {
      // Without a limit, a server that is down would otherwise be asked at
      // frame rate for as long as the app runs.
      EnqueueAfter(priority_, nextPause_);
      nextPause_ = std::min(nextPause_ * 2, kMaxRepeatPause);
    } else {
      Enqueue(priority_);
    }
    slot->Give();
    return;
  }
  if (result == engine::WebRequestResult::ConnectionError) {
    engine::LogWarning(">>> Web request connection error [" + url + "]");
  } else if (result == engine::WebRequestResult::ProtocolError) {
    engine::LogWarning(">>> Web request finished with error [" + url + "] \n >>> " + attempt->error());
  }
  state_ = State::Finished;
  const uint64_t run = runNumber_;
  std::weak_ptr<BaseQueuedWebRequest*> weak = alive_;
  Signal();  // awaiting callers resume here and read the outcome
  // A caller that disposed and ran the request again inside its continuation
  // keeps that new run; only the run that just ended is disposed.
  if (!weak.expired() && autoDispose && state_ == State::Finished && runNumber_ == run) Dispose();
  slot->Give();
}

void EngineHttpRequest::Dispose() {
  switch (state_) {
    case State::Idle:
      return;
    case State::Queued:
      break;
    case State::Running:
      if (engineRequest_) {
        engineRequest_->Abort();
        abandoned_.push_back(std::move(engineRequest_));
      }
      break;
    case State::Finished:
      if (engineRequest_) {
        engineRequest_->Dispose();
        retired_.push_back(std::move(engineRequest_));
      }
      break;
  }
  state_ = State::Idle;
  Signal();
}

bool EngineHttpRequest::succeeded() const {
  return state_ == State::Finished && engineRequest_ && engineRequest_->result() == engine::WebRequestResult::Success;
}

const std::vector<uint8_t>* EngineHttpRequest::data() const { return succeeded() ? &engineRequest_->data() : nullptr; }

std::string EngineHttpRequest::text() const { return succeeded() ? engineRequest_->text() : std::string(); }

float EngineHttpRequest::progress() const {
  if (!engineRequest_) return 0.0f;
  if (state_ != State::Finished) return engineRequest_->downloadProgress();
  return engineRequest_->result() == engine::WebRequestResult::Success ? 1.0f : 0.0f;
}

}  // namespace net
