// Writes the seed corpus of a fuzzer: the small fixtures of one folder of the
// test data (VEXNOR_SEED_FOLDER, the score XML ones unless the build names
// another), copied into the folder named on the command line.
#include <filesystem>
#include <iostream>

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
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    std::filesystem::copy_file(entry.path(), std::filesystem::path(argv[1]) / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  return 0;
}
