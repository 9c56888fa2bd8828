#pragma once
// A fixed pool of worker threads for work the main thread awaits (unzipping,
// decoding, parsing, writing files). Workers never touch engine objects;
// results come back through completion sources, which post continuations to
// the main queue.
//
// The player owns the pool of a run and installs it for its life
// (HeadlessPlayer), so the pool stops at a known point of the teardown:
// Stop finishes the work already posted (a save in flight still lands), then
// joins the threads. Without an installed pool, work runs at once on the
// calling thread.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  // The installed pool, or null.
  static WorkerPool* Current() { return current_.load(); }
  // Makes `pool` the one PostToWorker uses (null: none). The caller keeps ownership.
  static void Install(WorkerPool* pool) { current_.store(pool); }
  // A pool sized for this machine: its cores, at least 2 and at most 16 threads.
  static unsigned DefaultThreadCount();

  explicit WorkerPool(unsigned threads);
  // Stops (see Stop).
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues work; after Stop it runs at once on the calling thread.
  void Post(std::function<void()> work);
  // Runs what is queued, and what that posts in turn, then joins the threads. Idempotent.
  void Stop();
  unsigned ThreadCount() const { return static_cast<unsigned>(threads_.size()); }

 private:
  void Run();
  static inline std::atomic<WorkerPool*> current_{nullptr};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  bool joined_ = false;  // every thread has ended: Post runs work itself
};

}  // namespace engine
