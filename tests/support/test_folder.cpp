/*
 * Reads files back whole and hands out uniquely named temporary folders, which a TestFolder object
 * deletes when it goes.
 */
#include "support/test_folder.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace vexnor::test_support {

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::filesystem::path freshTestFolder(std::string_view prefix) {
  // Shared by all prefixes, so process 4711 gets a-4711-0, then b-4711-1.
  static std::atomic<int> counter{0};
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)));
  // Clears leftovers from an earlier process that had the same id.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TestFolder::TestFolder(std::string_view prefix) : path_(freshTestFolder(prefix)) {}

TestFolder::~TestFolder() {
  // Being set is enough, even to an empty value.
  if (std::getenv("VEXNOR_KEEP_TEST_FILES") != nullptr) return;
  std::error_code ignored;
  // The error_code overload reports failure without throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vexnor::test_support
