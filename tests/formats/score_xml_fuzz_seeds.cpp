// Writes the seed corpus of a fuzzer: the small fixtures of one folder of the
// test data (VEXNOR_SEED_FOLDER, the score XML ones unless the build names
// another), copied into the folder named on the command line.
#include <filesystem>
#include <iostream>
#include <string>

#ifndef VEXNOR_SEED_FOLDER
#define VEXNOR_SEED_FOLDER "musicxml"
#endif

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " <folder>\n";
    return 2;
  }
  const std::filesystem::path source = std::filesystem::path(VEXNOR_TEST_DATA) / VEXNOR_SEED_FOLDER;
  std::filesystem::create_directories(argv[1]);
  // Fixtures in subfolders are seeds too; the corpus is one flat folder, so their names keep the
  // subfolder as a prefix.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
    if (!entry.is_regular_file()) continue;
    std::string name = std::filesystem::relative(entry.path(), source).string();
    for (char& ch : name) {
      if (ch == '/') ch = '-';
    }
    std::filesystem::copy_file(entry.path(), std::filesystem::path(argv[1]) / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  return 0;
}
