// libFuzzer target: bytes read as a text-notation file (UTF-8) and imported
// into one scratch engine, emptied for each input. Finds crashes, hangs and
// runaway memory in the importer.
#include <cstdint>
#include <string_view>

#include "engine/fuzz_scratch_engine.h"
#include "engine/text_notation/text_notation_importer.h"
#include "foundation/text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vexnor::test_support::scratchEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vexnor;
  const Text text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  TextNotationImporter importer(test_support::scratchEngine());
  importer.importText(text, test_support::emptyScratchScore);
  if (!test_support::scratchScoreWhole()) __builtin_trap();
  test_support::emptyScratchScore();
  return 0;
}
