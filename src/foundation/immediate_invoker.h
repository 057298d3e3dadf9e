// Runs invoked work at once on the caller's thread: for tests and for programs without a
// window thread.
#pragma once

#include <functional>

#include "foundation/main_thread_invoker.h"

namespace vexnor {

class ImmediateInvoker : public MainThreadInvoker {
 public:
  void invoke(std::function<void()> work) override {
    if (work) work();
  }
};

}  // namespace vexnor
