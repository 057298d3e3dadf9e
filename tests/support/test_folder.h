// Temporary folders for tests. The name holds the process id and a running number, so test
// executables of several checkouts running at once never share one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vexnor::test_support {

// The whole text of a file; empty when it cannot be read (the caller's checks then fail).
std::string fileText(const std::filesystem::path& path);

// A fresh, empty folder that stays after the test.
std::filesystem::path freshTestFolder(std::string_view prefix);

// A fresh, empty folder for the lifetime of the object, removed with it unless the
// environment sets VEXNOR_KEEP_TEST_FILES (to look at what a test wrote).
class TestFolder {
 public:
  explicit TestFolder(std::string_view prefix = "vexnor-test");
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  operator const std::filesystem::path&() const { return path_; }  // NOLINT: used as a path
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
  std::string string() const { return path_.string(); }
  // The path of a file in the folder as text.
  std::string file(std::string_view name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace vexnor::test_support
