/*
 * Plays back scripted answers to web transfers on game time, without a network or a thread.
 * Starting a remote transfer records the request and pairs it at once with its answer; the pair
 * then waits in a pending list. Each pump compares the elapsed time with the answer's delay and
 * the request's timeout, and finishes what is due. Local files skip the list and finish inside the
 * start call.
 */
#include "platform/engine/web/FakeWebBackend.h"

#include <algorithm>

#include "platform/engine/FrameLoop.h"
#include "platform/engine/web/WebTransferSupport.h"

namespace engine {

namespace {

// Without a frame loop the time is 0, so elapsed time stays 0 and only answers with no delay come
// due.
double Now() {
  FrameLoop* loop = FrameLoop::TryCurrent();
  return loop ? loop->time().unscaledTime : 0.0;
}

std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find('?')); }

}  // namespace

FakeWebAnswer FakeWebAnswer::Ok(std::string body, double delaySeconds) {
  FakeWebAnswer answer;
  answer.body = std::move(body);
  answer.delaySeconds = delaySeconds;
  return answer;
}

FakeWebAnswer FakeWebAnswer::Status(long status, std::string body) {
  FakeWebAnswer answer;
  answer.status = status;
  answer.body = std::move(body);
  return answer;
}

FakeWebAnswer FakeWebAnswer::ConnectionFailure(std::string error) {
  FakeWebAnswer answer;
  answer.connectionError = true;
  answer.error = std::move(error);
  return answer;
}

FakeWebAnswer FakeWebAnswer::Held() {
  FakeWebAnswer answer;
  answer.hold = true;
  return answer;
}

void FakeWebBackend::Script(const std::string& url, std::vector<FakeWebAnswer> answers) {
  for (auto& answer : answers) scripts_[url].push_back(std::move(answer));
}

int FakeWebBackend::Attempts(const std::string& url) const {
  return static_cast<int>(std::count_if(received_.begin(), received_.end(), [&](const FakeWebReceived& r) {
    return r.url == url || WithoutQuery(r.url) == url;
  }));
}

FakeWebAnswer FakeWebBackend::NextAnswer(const std::string& url) {
  // The full address wins over the part before the "?". A used-up script stays in the map as an
  // empty queue, hence the empty check before falling through.
  for (const std::string& key : {url, WithoutQuery(url)}) {
    auto it = scripts_.find(key);
    if (it != scripts_.end() && !it->second.empty()) {
      FakeWebAnswer answer = std::move(it->second.front());
      it->second.pop_front();
      return answer;
    }
  }
  return default_;
}

void FakeWebBackend::Start(std::shared_ptr<WebTransfer> transfer) {
  const WebTransferSpec& spec = transfer->spec();
  if (auto path = LocalPathOf(spec.url)) {
    RunTransferStep(*transfer, WebRequestResult::DataProcessingError, [&] {
      WebTransferOutcome outcome = ReadLocalFile(*path);
      DecodeImageBody(spec, outcome);
      transfer->Finish(std::move(outcome));
    });
    return;
  }
  received_.push_back(FakeWebReceived{spec.method, spec.url, spec.headers, spec.body, spec.timeoutSeconds, Now()});
  // The answer is taken at start, so scripts are used in the order requests start, not finish.
  // `spec` stays valid after the move because the pending entry now owns the transfer it refers
  // to.
  pending_.push_back(Pending{std::move(transfer), NextAnswer(spec.url), Now()});
}

void FakeWebBackend::Abort(const std::shared_ptr<WebTransfer>& transfer) {
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [&](const Pending& p) { return p.transfer == transfer; });
  // A transfer that has already finished, local files included, is no longer pending, so aborting
  // it does nothing here.
  if (it == pending_.end()) return;
  WebTransferOutcome outcome;
  outcome.result = WebRequestResult::ConnectionError;
  outcome.error = "Request aborted";
  auto ended = std::move(it->transfer);
  pending_.erase(it);
  ended->Finish(std::move(outcome));
}

void FakeWebBackend::ReleaseHeld() {
  // Only lifts the hold: the transfer finishes at a later pump, once its delay, counted from its
  // start, has passed.
  for (auto& pending : pending_) pending.answer.hold = false;
}

void FakeWebBackend::Pump() {
  double now = Now();
  std::vector<Pending> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    int timeout = it->transfer->spec().timeoutSeconds;
    // With a timeout of 5, a delay of 8 times out at 5 seconds, while a delay of 3 is answered
    // even if a long frame jumps from 2 to 6.
    bool timedOut = timeout > 0 && now - it->startTime >= timeout &&
                    (it->answer.hold || it->answer.delaySeconds >= timeout);
    bool answered = !it->answer.hold && now - it->startTime >= it->answer.delaySeconds;
    if (timedOut || answered) {
      Pending pending = std::move(*it);
      it = pending_.erase(it);
      RunTransferStep(*pending.transfer, WebRequestResult::DataProcessingError, [&] { Answer(pending, timedOut); });
    } else {
      ++it;
    }
  }
}

void FakeWebBackend::Answer(Pending& pending, bool timedOut) {
  WebTransferOutcome outcome;
  const FakeWebAnswer& answer = pending.answer;
  if (timedOut) {
    outcome.result = WebRequestResult::ConnectionError;
    outcome.error = "Request timeout";
  } else if (answer.connectionError) {
    outcome.result = WebRequestResult::ConnectionError;
    outcome.error = answer.error;
  } else {
    outcome.responseCode = answer.status;
    outcome.data.assign(answer.body.begin(), answer.body.end());
    pending.transfer->receivedBytes = outcome.data.size();
    pending.transfer->expectedBytes = outcome.data.size();
    // An error status keeps its body but skips image decoding: 404 gives "HTTP/1.1 404", while 399
    // still counts as success.
    if (answer.status >= 400) {
      outcome.result = WebRequestResult::ProtocolError;
      outcome.error = "HTTP/1.1 " + std::to_string(answer.status);
    } else {
      outcome.result = WebRequestResult::Success;
      DecodeImageBody(pending.transfer->spec(), outcome);
    }
  }
  pending.transfer->Finish(std::move(outcome));
}

}  // namespace engine
