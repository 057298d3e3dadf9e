// The recently saved documents, most recent first, kept in a small file of
// the user data folder: one URL-safe Base64 line (of the UTF-8 bytes) per
// entry. Built and loaded at start-up, changed by the engine thread after
// each save and written at shutdown from the event thread, so every access
// takes the list's lock and readers get a copy.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class CommonUtil;

class StoredTextList {
 public:
  // The shutdown writes at most this many entries, from the front.
  static constexpr std::size_t kSavedEntries = 11;

  // Sets the file path from the state's user data folder and loads the file.
  explicit StoredTextList(const CommonUtil& appState);

  // Appends the entries of the file, in file order. A missing or short file
  // adds nothing; a line that does not decode adds the empty text.
  void load();

  // Removes the first entry equal to the text, if any, and puts the text in
  // front.
  void moveToFront(TextView text);

  // A copy of the entries, most recent first.
  std::vector<Text> entries() const;

  // Writes the first kSavedEntries entries; false when the file could not be
  // written.
  bool save() const;

  const Text& filePath() const { return filePath_; }

 private:
  const Text filePath_;
  mutable std::mutex mutex_;
  std::vector<Text> entries_;
};

}  // namespace vexnor
