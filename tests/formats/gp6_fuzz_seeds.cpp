// Writes seed files for the container and import fuzzers into the folder
// given as the argument: the score fixtures packed in the stored and the
// compressed form.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "formats/gp6_test_encoder.h"

namespace {

using vexnor::gp6_test::Bytes;

void write(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: gp6_fuzz_seeds <folder>\n";
    return 2;
  }
  const std::string folder = argv[1];
  for (const std::string name : {"score", "import"}) {
    std::ifstream in(std::string(VEXNOR_TEST_DATA) + "/gp6/" + name + ".gpif", std::ios::binary);
    const Bytes score{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const Bytes stored =
        vexnor::gp6_test::storedContainer({{"score.gpif", score}, {"misc.xml", {'<', 'a', '/', '>'}}});
    write(folder + "/" + name + "-stored.gpx", stored);
    write(folder + "/" + name + "-compressed.gpx", vexnor::gp6_test::compress(stored));
  }
  return 0;
}
