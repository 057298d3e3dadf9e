/*
 * Keeps a list of texts in memory, newest first, and mirrors its front part in a file with one
 * encoded line per entry. The constructor fills the list through load(), moveToFront() reorders
 * it, and save() writes it out. The mutex guards the entries alone; file access happens outside
 * it.
 */
#include "foundation/stored_text_list.h"

#include <algorithm>

#include "foundation/common_util.h"
#include "foundation/foundation_texts.h"
#include "foundation/text_codec.h"
#include "foundation/text_file_util.h"

namespace vexnor {
namespace {

// A file text of 3 characters or fewer holds no entry.
constexpr std::size_t kShortestListText = 4;
// Lines of 2 characters or fewer hold no entry.
constexpr std::size_t kShortestEntryLine = 3;

}  // namespace

StoredTextList::StoredTextList(const CommonUtil& appState)
    : filePath_(appState.userDataDir + texts::kStoredTextListFileName) {
  load();
}

void StoredTextList::load() {
  const Text text = TextFileUtil::readTextFileAuto(filePath_);
  if (text.size() < kShortestListText) return;
  std::vector<Text> loaded;
  for (const Text& line : CommonUtil::splitLines(text)) {
    if (line.size() < kShortestEntryLine) continue;
    loaded.push_back(TextCodec::decodeUrlSafe(line, texts::kCharsetUtf8));
  }
  // Decoding is finished by now, so the lock covers only the insertion. Entries already present
  // stay, so a second load() would add the file's entries again.
  std::lock_guard lock(mutex_);
  entries_.insert(entries_.end(), std::make_move_iterator(loaded.begin()),
                  std::make_move_iterator(loaded.end()));
}

void StoredTextList::moveToFront(TextView text) {
  std::lock_guard lock(mutex_);
  const auto found = std::find(entries_.begin(), entries_.end(), text);
  // Only the first match is removed; further duplicates that came from the file remain.
  if (found != entries_.end()) entries_.erase(found);
  entries_.insert(entries_.begin(), Text(text));
}

std::vector<Text> StoredTextList::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

bool StoredTextList::save() const {
  Text text;
  {
    std::lock_guard lock(mutex_);
    // The limit applies to the file alone: with 15 entries in memory, the first 11 are written and
    // all 15 stay.
    const std::size_t count = std::min(entries_.size(), kSavedEntries);
    for (std::size_t i = 0; i < count; ++i) {
      text += TextCodec::encodeUrlSafe(entries_[i], texts::kCharsetUtf8);
      text += texts::kCrLf;
    }
  }
  return TextFileUtil::writeTextFile(text, filePath_);
}

}  // namespace vexnor
