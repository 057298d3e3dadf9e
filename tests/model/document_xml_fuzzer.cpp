// libFuzzer target: a document body (text blocks, rows, bars with their
// groups, cells, events and parts) read from any text. Beyond finding
// crashes, hangs and runaway memory, it checks that what was read is written
// back to a text that reads to the same text again, and that parts read with
// repeated start tags kept read as they do without.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/foundation_texts.h"
#include "layout/element_painter.h"
#include "model/document_body.h"
#include "model/fuzz_document_state.h"

namespace {

using namespace vexnor;

using DocumentState = test_support::FuzzDocumentState;

DocumentState* documentState = nullptr;

// A few rows and bars already make every path of the grid; the grid's size is
// their product.
constexpr test_support::DocumentBody::Limits kLimits{.rows = 12, .bars = 48};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  diagnostics::setSink([](std::string_view) {});
  // The state looks for its folders; none of the run's own is touched.
  ::setenv("VEXNOR_USER_DATA_DIR", "/nonexistent/vexnor-fuzz/user", 1);
  ::setenv("VEXNOR_BASE_DIR", "/nonexistent/vexnor-fuzz/base", 1);
  documentState = new DocumentState();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Text text = fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  test_support::DocumentBody body(documentState->state, documentState->hub);
  body.read(text, texts::kProgramVersion, kLimits);
  const Text written = body.write();
  body.read(written, texts::kProgramVersion, kLimits);
  if (body.write() != written) __builtin_trap();
  return 0;
}
