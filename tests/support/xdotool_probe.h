// What the probe programs share that type on a real window under xvfb-run: xdotool with a pause
// for the events to pass, and checks that count their failures and say what failed.
#pragma once

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace vexnor::test_support {

// xdotool through the X test extension (keys go where the pointer's window has the focus),
// then a pause for the server and GTK to hand the events on.
inline bool xdotool(const std::string& arguments) {
  const std::string command = "xdotool " + arguments;
  const bool ok = std::system(command.c_str()) == 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return ok;
}

class ProbeChecks {
 public:
  explicit ProbeChecks(std::string probe) : probe_(std::move(probe)) {}

  void expect(bool ok, const std::string& what) {
    if (ok) return;
    std::cerr << probe_ << ": " << what << " failed\n";
    ++failures_;
  }
  static void print(const char* title, const std::vector<std::string>& lines) {
    std::cerr << title << ":\n";
    for (const std::string& line : lines) std::cerr << "  " << line << "\n";
  }
  int failures() const { return failures_; }

 private:
  std::string probe_;
  int failures_ = 0;
};

}  // namespace vexnor::test_support
