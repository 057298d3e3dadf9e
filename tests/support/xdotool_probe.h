// What the probe programs share that type on a real window under xvfb-run: a folder for the
// program's files, xdotool with a pause for the events to pass, and checks that count their
// failures and say what failed.
#pragma once

#include <glib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// A fresh folder holding the base folder and the user data folder the environment names, the
// user's default key set in it; removed at the end.
class ProbeFolder {
 public:
  explicit ProbeFolder(const std::string& keys) {
    std::string name = (std::filesystem::temp_directory_path() / "vexnor-probe-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) return;
    path_ = name;
    std::filesystem::create_directories(path_ / "base" / "data");
    std::filesystem::create_directories(path_ / "user");
    g_setenv("VEXNOR_BASE_DIR", (path_ / "base").c_str(), TRUE);
    g_setenv("VEXNOR_USER_DATA_DIR", (path_ / "user").c_str(), TRUE);
    std::ofstream(path_ / "user" / "default.keys") << keys;
  }
  ~ProbeFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ProbeFolder(const ProbeFolder&) = delete;
  ProbeFolder& operator=(const ProbeFolder&) = delete;

  bool made() const { return !path_.empty(); }

 private:
  std::filesystem::path path_;
};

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
