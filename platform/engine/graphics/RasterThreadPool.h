#pragma once
// The rasteriser's persistent worker threads. Large targets are drawn in row
// bands spread over every core; the calling thread takes part, and small
// jobs never leave it.

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class RasterThreadPool {
 public:
  // `workers` threads besides the caller.
  explicit RasterThreadPool(int workers);
  ~RasterThreadPool();
  RasterThreadPool(const RasterThreadPool&) = delete;
  RasterThreadPool& operator=(const RasterThreadPool&) = delete;

  // Threads available, the caller included.
  int size() const { return static_cast<int>(workers_.size()) + 1; }

  // Runs job(0) … job(count − 1) on at most `threads` threads (the caller
  // included) and returns when all have finished. The first exception a job
  // throws is rethrown here.
  void Run(int count, int threads, const std::function<void(int)>& job);

 private:
  void WorkerLoop(int index);
  void Drain();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* job_ = nullptr;
  int count_ = 0;
  int next_ = 0;
  int activeWorkers_ = 0;
  int finishedWorkers_ = 0;
  unsigned generation_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace engine
