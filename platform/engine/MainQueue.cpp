/*
 * Worker threads hand closures to a locked queue, and the thread that calls Drain runs them in
 * posting order. The main thread's id is kept separately, and Drain does not check it.
 */
#include "platform/engine/MainQueue.h"

#include <atomic>
#include <thread>

#include "platform/engine/Log.h"

namespace engine {

namespace {
// The default id stands for no thread; until MarkMainThread runs, IsMainThread is true everywhere.
std::atomic<std::thread::id> g_mainThread{};
}

bool IsMainThread() {
  auto id = g_mainThread.load();
  return id == std::thread::id{} || id == std::this_thread::get_id();
}

void MarkMainThread() { g_mainThread.store(std::this_thread::get_id()); }

MainQueue& MainQueue::Get() {
  static MainQueue queue;
  return queue;
}

void MainQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

std::size_t MainQueue::Drain(std::size_t limit) {
  std::size_t ran = 0;
  while (ran < limit) {
    std::function<void()> work;
    {
      // The lock covers only the removal, so running work can call Post without deadlock.
      std::lock_guard lock(mutex_);
      if (queue_.empty()) break;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    // Counted before the call, so work that throws still uses up the limit.
    ++ran;
    try {
      work();
    } catch (...) {
      Logger::Get().LogException(std::current_exception());
    }
  }
  return ran;
}

std::size_t MainQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MainQueue::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

}  // namespace engine
