// libFuzzer target: clipboard text pasted into a small score of the scratch engine, at its
// first event (the first input byte picks inserting or replacing the selection), then one
// undo. Beyond crashes, hangs and runaway memory it checks that the one undo gives back the
// document as it was before the paste, however much the paste changed.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/document_loader.h"
#include "engine/engine_texts.h"
#include "engine/fuzz_scratch_engine.h"
#include "foundation/text.h"
#include "model/position_record.h"

namespace {

vexnor::Text* score = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vexnor::test_support::scratchEngine();
  std::ifstream file(VEXNOR_PASTE_SCORE, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  score = new vexnor::Text(vexnor::fromUtf8(bytes.str()));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vexnor;
  if (size == 0) return 0;
  ScoreEngine& engine = test_support::scratchEngine();
  DocumentLoader loader(engine.applicationState());
  if (loader.loadText(engine, *score, 0, -1, -1) != DocumentLoader::kLoaded) __builtin_trap();
  constexpr int kUnset = PositionRecord::kUnset;
  engine.change([](ScoreDocument& doc) {
    doc.selection.toggle(0, 0, 0, kUnset, kUnset, kUnset, kUnset);
    doc.history.clear();
  });
  const Text before = engine.serialiseState();

  const Text text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  engine.insertFromText(data[0] % 2 == 1 ? TextView(texts::kReplaceSelectionMode) : TextView(), text);
  // One undo, as the undo command runs it.
  engine.change([](ScoreDocument& doc) {
    doc.history.undo(doc.root, doc.rows, doc.selection, doc.textBlocks, doc.indexTable,
                     &doc.settings.shiftGroups);
  });
  if (engine.serialiseState() != before) __builtin_trap();
  return 0;
}
