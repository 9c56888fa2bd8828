#pragma once
// Base of the content-server calls, one subclass per endpoint. TRequest is
// what the answer's JSON body is read as, TResult what the caller gets. The
// address is "{domain}/{project}/{path}/" plus the subclass's query; the call
// goes through the web request queue (priority 0, repeated without limit,
// disposed after use), the body is read and converted on a worker thread,
// and the result comes back on the main thread. Any failure is an empty
// result, never an exception.
//
// The holder keeps the object alive while a call is in flight; a new Run
// abandons the previous call, whose caller then gets an empty result.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/Framework.h"
#include "net/json/JsonTypeRegistry.h"
#include "net/web/EngineHttpRequest.h"
#include "platform/engine/Log.h"
#include "platform/engine/Task.h"

namespace net {

template <class TRequest, class TResult>
class ApiInfo {
 public:
  using Result = std::optional<TResult>;

  ApiInfo(std::string domain, std::string project, std::string path)
      : domain_(std::move(domain)), project_(std::move(project)), path_(std::move(path)) {}
  virtual ~ApiInfo() = default;
  ApiInfo(const ApiInfo&) = delete;
  ApiInfo& operator=(const ApiInfo&) = delete;

  const std::string& domain() const { return domain_; }
  const std::string& project() const { return project_; }
  const std::string& path() const { return path_; }
  const std::string& url() {
    if (!url_) url_ = AssembleUrl(domain_, project_, path_);
    return *url_;
  }

  static std::string AssembleUrl(const std::string& domain, const std::string& project, const std::string& path) {
    return domain + "/" + project + "/" + path + "/";
  }

  // The address with the endpoint's query appended.
  virtual std::string AddParameter(const std::string& address) { return address; }

  // Built on first use and reused by every later call of this object.
  virtual EngineHttpRequest& request() {
    if (!request_) {
      auto* web = core::Framework::GetService<WebRequestService>();
      if (!web) throw std::logic_error("the web request service is not registered");
      auto text = web->template BuildRequest<EngineHttpRequestText>(0);
      text->timeout = 10;
      text->retryCount = -1;
      text->autoDispose = true;
      request_ = std::move(text);
    }
    return *request_;
  }

  // Runs on a worker thread: only builds records from the answer.
  virtual Result Convert(const TRequest& apiResult) {
    (void)apiResult;
    return std::nullopt;
  }

  engine::Task<Result> Run() {
    EngineHttpRequest& web = request();
    const uint64_t call = ++calls_;
    web.Dispose();
    web.url = AddParameter(url());
    engine::Log("[RemoteApiService] Url: " + web.url);
    co_await web.Run();
    if (call != calls_) co_return std::nullopt;  // a later Run took over
    const std::string address = web.url;
    if (!web.succeeded()) {
      engine::Log("Request [" + address + "] failed");
      co_return std::nullopt;
    }
    engine::Log("Request return: " + address);
    // Taken now: the request disposes itself once this continuation yields.
    std::string body = web.text();
    // Named locals rather than temporaries inside the co_await: the compiler
    // destroys temporaries of a suspended full expression twice.
    auto work = [this, body = std::move(body), address]() -> Result {
      try {
        TRequest record = JsonTypeRegistry::Shared().ReadDocument<TRequest>(body);
        Result converted = Convert(record);
        engine::Log("Request succeeded: " + address);
        return converted;
      } catch (const std::exception& e) {
        engine::LogError(engine::DescribeException(std::current_exception()));
        engine::LogError(engine::StackTraceOf(e));
        return std::nullopt;
      }
    };
    engine::Task<Result> converting = engine::RunOnWorker(std::move(work));
    Result result = co_await converting;
    if (call != calls_) co_return std::nullopt;
    co_return result;
  }

 private:
  std::unique_ptr<EngineHttpRequest> request_;
  std::string domain_;
  std::string project_;
  std::string path_;
  std::optional<std::string> url_;
  uint64_t calls_ = 0;
};

}  // namespace net
