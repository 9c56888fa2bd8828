#pragma once
// A resource shared by several holders (the finished picture's render texture
// among the game, the finish screen and the page events). The creator holds the
// first reference; the last Unref releases the resource through the cleaner.

#include <functional>
#include <stdexcept>
#include <utility>

namespace core {

class ReleasedReferenceException : public std::logic_error {
 public:
  ReleasedReferenceException() : std::logic_error("") {}
};

template <class T>
class RefCountWrapper {
 public:
  RefCountWrapper(T value, std::function<void(T&)> cleaner) : value_(std::move(value)), cleaner_(std::move(cleaner)) {}

  T& value() { return value_; }
  void SetValue(T value) { value_ = std::move(value); }
  int count() const { return count_; }
  bool valid() const { return valid_; }

  void Ref() {
    ThrowWhenInvalid();
    ++count_;
  }
  void Unref() {
    ThrowWhenInvalid();
    if (count_-- == 1) {
      valid_ = false;
      if (cleaner_) cleaner_(value_);
    }
  }
  void ThrowWhenInvalid() const {
    if (!valid_) throw ReleasedReferenceException();
  }

 private:
  T value_;
  std::function<void(T&)> cleaner_;
  int count_ = 1;
  bool valid_ = true;
};

}  // namespace core
