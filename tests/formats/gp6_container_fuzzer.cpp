// libFuzzer target: a Guitar Pro 6 container and the score document inside it.
// Beyond finding crashes, it checks that the stream and the byte-array loads agree.
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "formats/gp6/gpx_container_reader.h"
#include "formats/gp6/gpx_document_reader.h"
#include "formats/gp6/gpx_texts.h"
#include "foundation/diagnostics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vexnor::diagnostics::setSink([](std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vexnor;
  GpxContainerReader fromBytes;
  const GpxStatus status = fromBytes.load(std::span(data, size));

  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  GpxContainerReader fromStream;
  if (fromStream.load(in) != status || fromStream.entries().size() != fromBytes.entries().size())
    __builtin_trap();

  if (const auto* score = fromBytes.getEntry(gpx_texts::kScoreEntryName)) {
    (void)GpxDocumentReader(*score).read();
  }
  return 0;
}
