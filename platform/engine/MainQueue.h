#pragma once
// The main thread's queue of work posted from other threads. Workers never run
// app code: they post continuations here, and the frame loop drains the queue
// on the main thread (steps 2 and 5 of a frame).

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace engine {

// True on the thread that runs the frame loop. The first caller of
// MarkMainThread (the player) defines it.
bool IsMainThread();
void MarkMainThread();

class MainQueue {
 public:
  static MainQueue& Get();

  void Post(std::function<void()> work);
  // Runs what is queued, and what that work posts in turn, until the queue is
  // empty or `limit` items ran. Returns how many ran.
  std::size_t Drain(std::size_t limit = 100000);
  std::size_t Pending() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace engine
