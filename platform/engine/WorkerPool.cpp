/*
 * Worker threads take work from one mutex-guarded queue and run it outside the lock, logging
 * whatever it throws. Stop lets them drain the queue, joins them and then runs leftovers itself;
 * from then on Post runs work on its caller's thread. PostToWorker uses the installed pool or runs
 * the work inline, and WhenAll awaits its tasks one after another.
 */
#include "platform/engine/WorkerPool.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Task.h"

namespace engine {

unsigned WorkerPool::DefaultThreadCount() { return std::clamp(std::thread::hardware_concurrency(), 2u, 16u); }

WorkerPool::WorkerPool(unsigned threads) {
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
  Stop();
  if (Current() == this) Install(nullptr);
}

namespace {
void RunLogged(std::function<void()>& work) {
  try {
    work();
  } catch (...) {
    Logger::Get().LogException(std::current_exception());
  }
}
}  // namespace

void WorkerPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  // Work posted after the last worker looked at the queue.
  while (true) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      // Set under the same lock as the empty check, so a racing Post either lands in the queue and
      // is drained here or sees the flag and runs its work itself.
      joined_ = true;
      if (queue_.empty()) break;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    RunLogged(work);
  }
}

void WorkerPool::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    if (!joined_) {
      queue_.push_back(std::move(work));
      wake_.notify_one();
      return;
    }
  }
  RunLogged(work);
}

void WorkerPool::Run() {
  while (true) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping alone does not end a worker; the queue must be empty too.
      if (stopping_ && queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    RunLogged(work);
  }
}

void PostToWorker(std::function<void()> work) {
  if (WorkerPool* pool = WorkerPool::Current()) {
    pool->Post(std::move(work));
    return;
  }
  RunLogged(work);
}

Task<> WhenAll(std::vector<Task<>> tasks) {
  std::exception_ptr first;
  for (auto& t : tasks) {
    try {
      co_await t;
    } catch (...) {
      // Later tasks are still awaited after a failure. If the second and third throw, the second's
      // exception is rethrown.
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

}  // namespace engine
