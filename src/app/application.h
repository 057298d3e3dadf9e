// Every long-lived object of the program, made once in dependency order and kept for the
// whole run, and the start-up that lays the window out, starts the threads and hands over the
// command-line argument. GTK thread; GTK must be initialised first.
#pragma once

#include <memory>
#include <string>

namespace vexnor {

class Application {
 public:
  Application();
  // Stops what still runs (the controller's shutdown normally has) and frees everything.
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Shows the window, works out the resolution, starts up and handles the argument.
  void start(const std::string& argument);
  // Runs the GTK main loop until the controller's exit action ends it.
  void run();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace vexnor
