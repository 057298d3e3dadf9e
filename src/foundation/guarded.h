// A value that several threads read and write whole: each access takes the
// lock and readers get their own copy, so none sees a half-written value.
#pragma once

#include <mutex>
#include <utility>

namespace vexnor {

template <typename T>
class Guarded {
 public:
  Guarded() = default;
  explicit Guarded(T value) : value_(std::move(value)) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }

  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

  // Runs change(value) under the lock, for a read-modify-write that must not
  // interleave with another writer; returns what change returns.
  template <typename Change>
  auto update(Change&& change) {
    std::lock_guard lock(mutex_);
    return std::forward<Change>(change)(value_);
  }

 private:
  mutable std::mutex mutex_;
  T value_{};
};

}  // namespace vexnor
