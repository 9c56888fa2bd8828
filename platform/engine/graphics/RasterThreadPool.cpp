/*
 * Runs one batch of numbered jobs at a time on sleeping workers and the calling thread. RunJob
 * publishes the batch under the mutex and raises the generation, which wakes the workers; they and
 * the caller then take indices in Drain until none remain. The caller waits for every helper to
 * report before it clears the batch, so a job must not start another batch on the same pool.
 */
#include "platform/engine/graphics/RasterThreadPool.h"

#include <algorithm>

namespace engine {

RasterThreadPool::RasterThreadPool(int workers) {
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this, i] { WorkerLoop(i); });
}

RasterThreadPool::~RasterThreadPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a worker between testing the condition and falling asleep can't miss
    // it.
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
}

// Takes job indices until none are left. Called with the mutex unlocked.
void RasterThreadPool::Drain() {
  for (;;) {
    int index;
    {
      std::lock_guard lock(mutex_);
      if (next_ >= count_) return;
      index = next_++;
    }
    try {
      job_(context_, index);
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      // Indices not yet taken are skipped; jobs already running still finish.
      next_ = count_;
    }
  }
}

void RasterThreadPool::WorkerLoop(int index) {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      // Workers beyond the helper count sit this batch out and must not add to finishedWorkers_.
      if (index >= activeWorkers_) continue;
    }
    Drain();
    {
      std::lock_guard lock(mutex_);
      ++finishedWorkers_;
    }
    done_.notify_one();
  }
}

void RasterThreadPool::RunJob(int count, int threads, JobFunction job, void* context) {
  // The caller takes a share too: 5 jobs, 8 threads and 7 workers give min(7, 7, 4) = 4 helpers.
  int helpers = std::min({threads - 1, static_cast<int>(workers_.size()), count - 1});
  if (helpers <= 0) {
    for (int i = 0; i < count; ++i) job(context, i);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    job_ = job;
    context_ = context;
    count_ = count;
    next_ = 0;
    activeWorkers_ = helpers;
    finishedWorkers_ = 0;
    failure_ = nullptr;
    ++generation_;
  }
  wake_.notify_all();
  Drain();
  std::exception_ptr failure;
  {
    std::unique_lock lock(mutex_);
    // The context lives in the caller's frame, so no helper may still be in Drain when this
    // returns.
    done_.wait(lock, [&] { return finishedWorkers_ == activeWorkers_; });
    job_ = nullptr;
    context_ = nullptr;
    failure = failure_;
    failure_ = nullptr;
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace engine
