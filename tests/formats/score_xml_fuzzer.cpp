// libFuzzer target: a score XML file's bytes imported and written as our own
// document text in memory. Finds crashes, hangs and runaway memory in the
// importer and its writer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/musicxml/score_xml_importer.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "model/fuzz_document_state.h"

namespace {

using namespace vexnor;

using ImportState = test_support::FuzzDocumentState;

ImportState* importState = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  diagnostics::setSink([](std::string_view) {});
  ::setenv("VEXNOR_USER_DATA_DIR", "/nonexistent/vexnor-fuzz/user", 1);
  ::setenv("VEXNOR_BASE_DIR", "/nonexistent/vexnor-fuzz/base", 1);
  importState = new ImportState();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScoreXmlImporter importer(importState->hub, importState->state);
  if (!importer.importBytes(std::string_view(reinterpret_cast<const char*>(data), size)).converted())
    return 0;
  importer.buildElementGroups();
  const Text written = importer.documentText();
  if (written.empty()) __builtin_trap();
  return 0;
}
