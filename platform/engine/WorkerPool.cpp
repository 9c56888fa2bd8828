#include "platform/engine/WorkerPool.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/MainQueue.h"
#include "platform/engine/Task.h"

namespace engine {

WorkerPool& WorkerPool::Get() {
  // Work on the pool posts its continuations to the main queue and logs, so
  // both must outlive the pool: made first, they are destroyed after it joins
  // its threads at exit.
  MainQueue::Get();
  Logger::Get();
  static WorkerPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 16u));
  return pool;
}

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void WorkerPool::Run() {
  while (true) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_ && queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      work();
    } catch (...) {
      Logger::Get().LogException(std::current_exception());
    }
  }
}

void PostToWorker(std::function<void()> work) { WorkerPool::Get().Post(std::move(work)); }

Task<> WhenAll(std::vector<Task<>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace engine
