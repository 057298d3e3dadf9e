// Writes the seed corpus of the score XML fuzzer: the small fixtures of the
// test data folder, copied into the folder named on the command line.
#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: score_xml_fuzz_seeds <folder>\n";
    return 2;
  }
  const std::filesystem::path source = std::filesystem::path(VEXNOR_TEST_DATA) / "musicxml";
  std::filesystem::create_directories(argv[1]);
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    std::filesystem::copy_file(entry.path(), std::filesystem::path(argv[1]) / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  return 0;
}
