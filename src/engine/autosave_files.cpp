/*
 * Picks the file the next autosave goes to and deletes autosaves that are no longer wanted.
 * Nothing is remembered between calls: a slot's path is built from the data folder, document id
 * and slot number, and its age is read from the file's last write time. The caller passes the
 * user's own files each time, and a path matching one of them is neither offered nor removed.
 */
#include "engine/autosave_files.h"

#include <filesystem>
#include <system_error>

#include "engine/document_file_names.h"
#include "engine/engine_texts.h"
#include "foundation/path_text.h"

namespace vexnor {
namespace {

namespace fs = std::filesystem;

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The same file, or the same path where either is missing.
bool samePlace(const fs::path& a, const fs::path& b) {
  // equivalent() fails when a file is missing, so the normalized absolute paths decide then; that
  // comparison is purely textual and does not resolve links.
  std::error_code error;
  if (fs::equivalent(a, b, error)) return true;
  return fs::absolute(a, error).lexically_normal() == fs::absolute(b, error).lexically_normal();
}

bool isUserFile(const fs::path& path, std::span<const Text> userFiles) {
  for (const Text& file : userFiles) {
    // An entry that is empty or does not convert matches nothing.
    const std::optional<fs::path> userPath = toPath(file);
    if (userPath && !userPath->empty() && samePlace(path, *userPath)) return true;
  }
  return false;
}

void removeUnlessUsers(const fs::path& path, std::span<const Text> userFiles) {
  std::error_code error;
  if (!isUserFile(path, userFiles)) fs::remove(path, error);
}

}  // namespace

std::optional<Text> AutosaveFiles::nextSlot(TextView userDataDir, std::int64_t documentId,
                                            std::span<const Text> userFiles) {
  std::optional<Text> oldest;
  std::optional<fs::file_time_type> oldestTime;
  for (int slot = 0; slot < texts::kAutosaveSlots; ++slot) {
    const Text text = DocumentFileNames::autosavePath(userDataDir, documentId, slot);
    const std::optional<fs::path> path = toPath(text);
    if (!path || isUserFile(*path, userFiles)) continue;
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(*path, error);
    // A slot whose time cannot be read, normally because it does not exist yet, is taken at once,
    // even if an older file was already seen. With equal times the lower slot stays chosen; the
    // result is empty only when every slot was skipped.
    if (error) return text;
    if (!oldestTime || time < *oldestTime) {
      oldest = text;
      oldestTime = time;
    }
  }
  return oldest;
}

void AutosaveFiles::remove(TextView userDataDir, std::int64_t documentId, std::span<const Text> userFiles) {
  for (int slot = 0; slot < texts::kAutosaveSlots; ++slot) {
    if (const std::optional<fs::path> path =
            toPath(DocumentFileNames::autosavePath(userDataDir, documentId, slot)))
      removeUnlessUsers(*path, userFiles);
  }
}

int AutosaveFiles::removeStale(TextView userDataDir, std::span<const Text> userFiles) {
  const std::optional<fs::path> folder = toPath(Text(userDataDir) + texts::kBackupSubFolder);
  if (!folder) return 0;
  const fs::file_time_type bound = fs::file_time_type::clock::now() - kStaleAfter;
  int removed = 0;
  std::error_code error;
  // A missing folder sets the error and gives 0; an error while advancing ends the scan with the
  // count so far.
  for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || !isSlotName(fromPath(it->path().filename()))) continue;
    const fs::file_time_type time = it->last_write_time(entryError);
    // A file written exactly at the bound is kept.
    if (entryError || time >= bound || isUserFile(it->path(), userFiles)) continue;
    if (fs::remove(it->path(), entryError)) ++removed;
  }
  return removed;
}

bool AutosaveFiles::isSlotName(TextView name) {
  // A document id (a whole number), the separator, one slot digit and the extension.
  const TextView separator = texts::kAutosaveSeparator;
  const TextView extension = texts::kListedExtension;
  const std::size_t at = name.find(separator);
  if (at == TextView::npos) return false;
  TextView id = name.substr(0, at);
  if (!id.empty() && id.front() == u'-') id.remove_prefix(1);
  if (id.empty()) return false;
  for (const char16_t unit : id) {
    if (!isDigit(unit)) return false;
  }
  const TextView rest = name.substr(at + separator.size());
  // The size is checked first, so front() never sees an empty text. Any digit passes here, even
  // one beyond the slots in use.
  return rest.size() == 1 + extension.size() && isDigit(rest.front()) && rest.substr(1) == extension;
}

}  // namespace vexnor
