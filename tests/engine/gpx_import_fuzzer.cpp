// libFuzzer target: bytes read as a Guitar Pro 6 file and imported into one
// scratch engine, emptied for each input: the container, the score reader,
// the checks and the build. Finds crashes, hangs and runaway memory.
#include <cstdint>
#include <span>

#include "engine/document_counts.h"
#include "engine/fuzz_scratch_engine.h"
#include "engine/gp6/gpx_importer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vexnor::test_support::scratchEngine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vexnor;
  ScoreEngine& engine = test_support::scratchEngine();
  const int rowsBefore = test_support::documentRowCount(engine);
  GpxImporter importer(engine);
  const GpxImportStatus status = importer.importBytes(std::span(data, size), test_support::emptyScratchScore);
  // A refused file changes nothing.
  const bool refused = status != GpxImportStatus::imported && status != GpxImportStatus::failed;
  if ((refused && test_support::documentRowCount(engine) != rowsBefore) || !test_support::scratchScoreWhole())
    __builtin_trap();
  test_support::emptyScratchScore();
  return 0;
}
