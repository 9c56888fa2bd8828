#pragma once
// A fixed pool of worker threads for work the main thread awaits (unzipping,
// decoding, parsing). Workers never touch engine objects; results come back
// through completion sources, which post continuations to the main queue.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  static WorkerPool& Get();
  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Post(std::function<void()> work);
  unsigned ThreadCount() const { return static_cast<unsigned>(threads_.size()); }

 private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

}  // namespace engine
