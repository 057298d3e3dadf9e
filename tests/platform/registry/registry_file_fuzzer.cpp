// libFuzzer target: the registry's store file as the store reads it from disk (size cap,
// UTF-16 or UTF-8, the export text). Beyond crashes and hangs it checks the exact round trip
// the store relies on: what was read writes to bytes that read to the same keys and write to
// the same bytes again.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "foundation/diagnostics.h"
#include "platform/registry/reg_file_text.h"
#include "platform/registry/registry_persistence.h"

namespace {

std::filesystem::path storeFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vexnor::diagnostics::setSink([](std::string_view) {});
  char scratch[] = "/tmp/vexnor-fuzz-registry-XXXXXX";
  if (::mkdtemp(scratch) == nullptr) std::abort();
  storeFile = std::filesystem::path(scratch) / "store.reg";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vexnor;
  std::ofstream(storeFile, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const RegistryPersistence::LoadResult read = RegistryPersistence::readFile(storeFile);
  if (!read.keys) return 0;
  const std::string written = RegFileText::encodeFile(*read.keys);
  std::string error;
  const auto again = RegFileText::decodeFile(written, error);
  if (!again || *again != *read.keys) __builtin_trap();
  if (RegFileText::encodeFile(*again) != written) __builtin_trap();
  return 0;
}
