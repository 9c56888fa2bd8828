#pragma once
// Awaits a task and gives its failure, if any, as a value. The picture data
// code awaits through this rather than inside try blocks: the compiler we
// build with mishandles locals of a try block that spans a co_await.
#include <exception>

#include "platform/engine/Task.h"

namespace data {

template <class T>
engine::Task<std::exception_ptr> Settle(engine::Task<T> task) {
  std::exception_ptr failure;
  try {
    co_await task;
  } catch (...) {
    failure = std::current_exception();
  }
  co_return failure;
}

inline std::string MessageOf(const std::exception_ptr& failure) { return engine::DescribeException(failure); }

}  // namespace data
