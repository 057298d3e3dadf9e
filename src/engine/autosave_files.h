// The autosave files of documents in the backup folder: a few slots for each
// document, each autosave writing the oldest; the slots go when the document
// is saved or closed cleanly, and any left by a run that ended otherwise go
// once older than kStaleAfter. A file the user opened or saved is never
// written over nor removed, even where it has a slot's name (an autosave
// opened to recover work).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "foundation/text.h"

namespace vexnor {

class AutosaveFiles {
 public:
  static constexpr std::chrono::hours kStaleAfter{24 * 7};

  AutosaveFiles() = delete;

  // The slot the next autosave of the document writes: the first without a
  // file, else the one written longest ago; none when every slot is one of
  // the user's files.
  static std::optional<Text> nextSlot(TextView userDataDir, std::int64_t documentId,
                                      std::span<const Text> userFiles);
  // Removes the document's slots.
  static void remove(TextView userDataDir, std::int64_t documentId, std::span<const Text> userFiles);
  // Removes every autosave file of the backup folder written before the
  // bound; the number removed.
  static int removeStale(TextView userDataDir, std::span<const Text> userFiles);

  // Whether a file name is an autosave slot's.
  static bool isSlotName(TextView name);
};

}  // namespace vexnor
