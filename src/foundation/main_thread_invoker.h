// Hands work to the thread that owns the window (the GTK main thread) without waiting for it.
// The controller is entered from the engine and worker threads; whatever it does to the
// window goes through this. The platform layer implements it over the GLib main loop; tests
// use ImmediateInvoker.
#pragma once

#include <functional>

namespace vexnor {

class MainThreadInvoker {
 public:
  virtual ~MainThreadInvoker() = default;

  // Runs the work on the main thread: at once when called there, else later, in the order of
  // the calls. Never waits for the work.
  virtual void invoke(std::function<void()> work) = 0;
};

}  // namespace vexnor
