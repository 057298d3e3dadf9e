// Runs GTK work on the GTK main thread. GTK may only be called from the
// thread that initialised it; the program's other threads (engine, workers)
// hand their work over through the default main context and wait for it.
// Without a bound GTK thread, or while no main loop runs there (tests,
// headless runs), nothing runs and the caller is told at once instead of
// waiting forever.
#pragma once

#include <functional>

namespace vexnor {

class GtkMainThread {
 public:
  GtkMainThread() = delete;

  // Called once, after gtk_init succeeded, on the thread that runs the GTK
  // main loop.
  static void bindToCurrentThread();
  // Forgets the GTK thread: later calls do not run (shutdown, tests).
  static void unbind();
  // Whether the caller is the bound GTK thread.
  static bool isCurrentThread();

  // Runs work on the GTK thread and waits until it has run: directly when
  // called there, else queued on its main loop. False when the work did not
  // run because GTK is unbound or no main loop is running.
  static bool run(const std::function<void()>& work);
};

}  // namespace vexnor
