#pragma once
// The real backend: libcurl's multi interface on one worker thread. The main
// thread only queues new transfers and abort marks; the worker runs every
// transfer, reads local files, decodes image bodies, and finishes each
// transfer, which queues its completion for the main thread.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/web/WebBackend.h"

namespace engine {

class CurlWebBackend : public WebBackend {
 public:
  CurlWebBackend();
  // Ends every transfer still running (as aborted) and joins the worker.
  ~CurlWebBackend() override;

  void Start(std::shared_ptr<WebTransfer> transfer) override;
  void Abort(const std::shared_ptr<WebTransfer>& transfer) override;

 private:
  void Run();

  void* multi_ = nullptr;  // CURLM*
  std::mutex mutex_;
  std::deque<std::shared_ptr<WebTransfer>> incoming_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace engine
