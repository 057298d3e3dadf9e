// libFuzzer target: a whole document file opened through the loader into one scratch engine:
// the charset, the header and its version, the settings line, the enciphered wrapper and the
// body. An input whose first byte is odd is enciphered with the installation's key (set here)
// behind the wrapper's prefix, so the wrapped body is read as deeply as a plain one; an even
// first byte leaves the bytes as they are. Beyond crashes, hangs and runaway memory it checks
// that a loaded document is written to a text that loads again.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "engine/document_loader.h"
#include "engine/engine_texts.h"
#include "engine/fuzz_scratch_engine.h"
#include "foundation/text.h"
#include "platform/crypto/crypto_texts.h"
#include "platform/crypto/encoding_helper.h"

namespace {

constexpr char kKey[] = "0123456789abcdef";
std::string documentFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv(vexnor::texts::kDocumentKeyVariable, kKey, 1);
  vexnor::test_support::scratchEngine();
  char scratch[] = "/tmp/vexnor-fuzz-document-XXXXXX";
  if (::mkdtemp(scratch) == nullptr) std::abort();
  documentFile = std::string(scratch) + "/fuzz.vxa";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vexnor;
  if (size == 0) return 0;
  std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 1) {
    const std::optional<Text> sealed = EncodingHelper::encryptText(fromUtf8(kKey), fromUtf8(bytes));
    if (!sealed) return 0;
    bytes = toUtf8(texts::kWrappedDocumentPrefix + *sealed);
  }
  std::ofstream(documentFile, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), std::streamsize(bytes.size()));

  ScoreEngine& engine = test_support::scratchEngine();
  DocumentLoader loader(engine.applicationState());
  if (loader.load(engine, fromUtf8(documentFile), 0, -1, -1) == DocumentLoader::kLoaded) {
    // What a save of it writes opens again. (That it also writes the same text again is not
    // asked yet: some damaged documents this target found are written back in a form that reads
    // differently once more.)
    const Text written = engine.serialiseState();
    DocumentLoader again(engine.applicationState());
    if (again.loadText(engine, written, 0, -1, -1) != DocumentLoader::kLoaded) __builtin_trap();
  }
  test_support::emptyScratchScore();
  return 0;
}
