// libFuzzer target: the small files of the user data folder as the program reads them at
// start-up: the start-up settings, the key bindings and the recent documents. The first byte
// picks the file, the rest is its content, written to a scratch user folder and read from
// there as the program does (charset by byte-order mark included). Beyond crashes and hangs it
// checks that what was read is written back to a file that reads the same.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "control/input/key_binding_file.h"
#include "foundation/common_util.h"
#include "foundation/diagnostics.h"
#include "foundation/foundation_texts.h"
#include "foundation/startup_settings.h"
#include "foundation/stored_text_list.h"

namespace {

using namespace vexnor;

CommonUtil* state = nullptr;
std::string folder;

void writeFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

void settingsRoundTrip(std::string_view bytes) {
  writeFile(toUtf8(StartupSettings::filePath(*state)), bytes);
  StartupSettings::read(*state, 96);
  const Text written = StartupSettings::format(*state);
  StartupSettings::applyFileText(*state, written);
  if (StartupSettings::format(*state) != written) __builtin_trap();
}

void keyBindingsRoundTrip(std::string_view bytes) {
  const std::string path = folder + "/fuzz.keys";
  writeFile(path, bytes);
  const std::vector<KeyBinding> read = KeyBindingFile::read(fromUtf8(path));
  const Text written = KeyBindingFile::format(read, Text());
  if (!KeyBindingFile::write(fromUtf8(path), read, Text())) __builtin_trap();
  if (KeyBindingFile::format(KeyBindingFile::read(fromUtf8(path)), Text()) != written) __builtin_trap();
}

void recentDocumentsRoundTrip(std::string_view bytes) {
  const std::string path = folder + "/" + toUtf8(texts::kStoredTextListFileName);
  writeFile(path, bytes);
  const StoredTextList list(*state);
  std::vector<Text> kept = list.entries();
  if (kept.size() > StoredTextList::kSavedEntries) kept.resize(StoredTextList::kSavedEntries);
  // A line of two characters or fewer holds no entry, so an entry of less than two UTF-8 bytes
  // (none names a document) is not read back.
  std::erase_if(kept, [](const Text& entry) { return toUtf8(entry).size() < 2; });
  if (!list.save()) __builtin_trap();
  if (StoredTextList(*state).entries() != kept) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  diagnostics::setSink([](std::string_view) {});
  char scratch[] = "/tmp/vexnor-fuzz-user-XXXXXX";
  if (::mkdtemp(scratch) == nullptr) std::abort();
  folder = scratch;
  ::setenv("VEXNOR_USER_DATA_DIR", scratch, 1);
  ::setenv("VEXNOR_BASE_DIR", "/nonexistent/vexnor-fuzz/base", 1);
  CommonUtil::initStatics();
  state = new CommonUtil(nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0:
      settingsRoundTrip(bytes);
      break;
    case 1:
      keyBindingsRoundTrip(bytes);
      break;
    default:
      recentDocumentsRoundTrip(bytes);
      break;
  }
  return 0;
}
