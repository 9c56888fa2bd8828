#pragma once
// The rasteriser's persistent worker threads. Large targets are drawn in row
// bands spread over every core; the calling thread takes part, and small
// jobs never leave it. Running a job allocates nothing.

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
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
  template <class Job>
  void Run(int count, int threads, Job&& job) {
    using Callable = std::remove_reference_t<Job>;
    RunJob(count, threads, [](void* context, int index) { (*static_cast<Callable*>(context))(index); },
           const_cast<void*>(static_cast<const void*>(&job)));
  }

 private:
  using JobFunction = void (*)(void* context, int index);
  void RunJob(int count, int threads, JobFunction job, void* context);
  void WorkerLoop(int index);
  void Drain();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  JobFunction job_ = nullptr;
  void* context_ = nullptr;
  int count_ = 0;
  int next_ = 0;
  int activeWorkers_ = 0;
  int finishedWorkers_ = 0;
  unsigned generation_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace engine
