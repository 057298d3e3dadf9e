// Writes the seed corpus of the paste fuzzer into the folder named on the command line: the
// copy texts of a few selections of its score, once to insert and once to replace.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/document_loader.h"
#include "engine/fuzz_scratch_engine.h"
#include "model/position_record.h"

int main(int argc, char** argv) {
  using namespace vexnor;
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " <folder>\n";
    return 2;
  }
  std::ifstream file(VEXNOR_PASTE_SCORE, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  ScoreEngine& engine = test_support::scratchEngine();
  DocumentLoader loader(engine.applicationState());
  if (loader.loadText(engine, fromUtf8(bytes.str()), 0, -1, -1) != DocumentLoader::kLoaded) return 1;
  std::filesystem::create_directories(argv[1]);
  constexpr int kUnset = PositionRecord::kUnset;
  const int selections[][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}};
  int n = 0;
  for (const auto& at : selections) {
    engine.change([&at](ScoreDocument& doc) {
      doc.selection.toggle(at[0], at[1], at[2], kUnset, kUnset, kUnset, kUnset);
    });
    const std::string copied = toUtf8(engine.selectionAsText());
    for (const char mode : {'0', '1'}) {
      std::ofstream(std::filesystem::path(argv[1]) / ("copy-" + std::to_string(n++)), std::ios::binary)
          << mode << copied;
    }
  }
  return 0;
}
