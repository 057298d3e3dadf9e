// libFuzzer target: bytes read as a text-notation file (UTF-8) and imported
// into one scratch engine, emptied for each input. Finds crashes, hangs and
// runaway memory in the importer.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/score_engine.h"
#include "engine/text_notation/text_notation_importer.h"
#include "foundation/diagnostics.h"
#include "foundation/text.h"
#include "model/element_ops.h"
#include "model/fuzz_document_state.h"

namespace {

using namespace vexnor;

test_support::FuzzDocumentState* state = nullptr;
ScoreEngine* engine = nullptr;

void emptyScore() {
  engine->clearDocument();
  engine->textBlocks.createDefaultBlocks();
  engine->root.insertPart(ElementReader::kAppend, u"4/4");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  diagnostics::setSink([](std::string_view) {});
  ::setenv("VEXNOR_USER_DATA_DIR", "/nonexistent/vexnor-fuzz/user", 1);
  ::setenv("VEXNOR_BASE_DIR", "/nonexistent/vexnor-fuzz/base", 1);
  state = new test_support::FuzzDocumentState();
  engine = new ScoreEngine(state->state, state->settings, state->registry, ScoreEngine::Links{});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  TextNotationImporter importer(*engine);
  importer.importText(text, emptyScore);
  // Whatever was imported, the score is left in one piece: every bar has a
  // cell per row.
  for (int bar = 0; bar < engine->root.getPartCount(); ++bar) {
    if (engine->root.getPart(bar)->cellCount() != engine->rows.itemCount()) __builtin_trap();
  }
  emptyScore();
  return 0;
}
