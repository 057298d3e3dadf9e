/*
 * Builds paths by joining texts and touches no file itself. A backup is named after the document
 * path flattened into one file name; a path too long for that keeps only its end, behind a hash of
 * the whole path. No slash is added after the folder, so it must come from userDataDir or the
 * constants.
 */
#include "engine/document_file_names.h"

#include <cstdio>
#include <string>

#include "engine/engine_texts.h"
#include "foundation/numbers.h"

namespace vexnor {
namespace {

// FNV-1a: the same path gives the same hash in every build and run, so a long
// path keeps its backup name.
std::uint64_t pathHash(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  return hash;
}

// True for UTF-8 bytes of the form 10xxxxxx: of the two bytes of é, C3 gives C0 and is a start, A9
// gives 80 and is not.
bool isContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

}  // namespace

Text DocumentFileNames::flattenPath(TextView path) {
  Text name;
  name.reserve(path.size());
  for (const char16_t ch : path) {
    if (ch == texts::kBackupEscapeCharacter) {
      name += texts::kBackupEscapedEscape;
    } else if (ch == u'/') {
      name += texts::kBackupEscapedSlash;
    } else {
      name.push_back(ch);
    }
  }
  // The limit is measured in UTF-8 bytes, not in char16_t units.
  const std::string bytes = toUtf8(name);
  if (bytes.size() <= texts::kLongestFileName) return name;

  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(pathHash(toUtf8(path))));
  const Text head = fromUtf8(hex) + texts::kBackupHashSeparator;
  // Leaves room for the head: with a limit of 100 and a head of 17, a name of 150 bytes is cut at
  // 67 and keeps 83. The loop then moves past a split character, which can only shorten the
  // result.
  std::size_t start = bytes.size() - (texts::kLongestFileName - head.size());
  while (start < bytes.size() && isContinuationByte(bytes[start])) ++start;
  return head + fromUtf8(std::string_view(bytes).substr(start));
}

Text DocumentFileNames::backupPath(TextView userDataDir, TextView documentPath) {
  return Text(userDataDir) + texts::kBackupSubFolder + flattenPath(documentPath);
}

Text DocumentFileNames::autosavePath(TextView userDataDir, std::int64_t documentId, int slot) {
  return Text(userDataDir) + texts::kBackupSubFolder + numbers::formatInt(documentId) +
         texts::kAutosaveSeparator + numbers::formatInt(slot) + texts::kListedExtension;
}

Text DocumentFileNames::playbackPath(TextView userDataDir) {
  return Text(userDataDir) + texts::kPlaybackFileName;
}

Text DocumentFileNames::viewAreaEmfPath(TextView userDataDir) {
  return Text(userDataDir) + texts::kViewAreaEmfFileName;
}

Text DocumentFileNames::importStagingPath(TextView userDataDir) {
  return Text(userDataDir) + texts::kImportStagingFileName;
}

}  // namespace vexnor
