#pragma once
// A scripted backend for unit tests of code that must not wait for real time
// (the request queue, the content client, image loading). Answers are given
// per address and used in order; time is the frame loop's game time, so a
// delay, a time-out or a slow transfer is a number of stepped frames. It
// records every request it receives, headers in order.
//
//   auto fake = std::make_unique<engine::FakeWebBackend>();
//   auto& backend = *fake;
//   engine::WebRequest::SetBackend(std::move(fake));
//   backend.Script(url, {FakeWebAnswer::Status(500), FakeWebAnswer::Ok("{}")});
//
// Local files ("file://") are read for real, as the libcurl backend does.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/web/WebBackend.h"

namespace engine {

struct FakeWebAnswer {
  long status = 200;            // 400 and above: a protocol error
  std::string body;
  double delaySeconds = 0;      // game time before the answer; past the request's timeout it times out
  bool connectionError = false; // ends as a connection error with `error`
  std::string error;
  bool hold = false;            // stays in progress until ReleaseHeld (or an abort)

  static FakeWebAnswer Ok(std::string body, double delaySeconds = 0);
  static FakeWebAnswer Status(long status, std::string body = {});
  static FakeWebAnswer ConnectionFailure(std::string error = "Could not connect to server");
  static FakeWebAnswer Held();
};

struct FakeWebReceived {
  std::string method;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int timeoutSeconds = 0;
  double startTime = 0;
};

class FakeWebBackend : public WebBackend {
 public:
  // Answers for an exact address (query included), or for every address with
  // that part before the "?". Used in order, then the default.
  void Script(const std::string& url, std::vector<FakeWebAnswer> answers);
  // The answer when no script has one left; 404 unless set.
  void SetDefault(FakeWebAnswer answer) { default_ = std::move(answer); }

  const std::vector<FakeWebReceived>& received() const { return received_; }
  int Attempts(const std::string& url) const;
  int Running() const { return static_cast<int>(pending_.size()); }
  // Ends every held transfer with its scripted answer.
  void ReleaseHeld();

  void Start(std::shared_ptr<WebTransfer> transfer) override;
  void Abort(const std::shared_ptr<WebTransfer>& transfer) override;
  void Pump() override;

 private:
  struct Pending {
    std::shared_ptr<WebTransfer> transfer;
    FakeWebAnswer answer;
    double startTime = 0;
  };
  void Answer(Pending& pending, bool timedOut);
  FakeWebAnswer NextAnswer(const std::string& url);

  std::map<std::string, std::deque<FakeWebAnswer>> scripts_;
  FakeWebAnswer default_ = FakeWebAnswer::Status(404);
  std::vector<FakeWebReceived> received_;
  std::vector<Pending> pending_;
};

}  // namespace engine
