// The saved texts of the edit history, kept once however many records hold
// them. A text is cut into lines, and the lines into runs that each start a
// bar's cell or follow an item separator; every distinct line and every
// distinct run is stored a single time. Consecutive records of a large score
// repeat nearly every cell (a row edit saves every bar, and the next row edit
// saves the same cells again), so a record costs one number per cell and the
// lines it changed.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/interned_texts.h"
#include "foundation/text.h"

namespace vexnor {

class HistoryTextStore {
 public:
  // One kept text: its runs in order.
  using Kept = std::vector<InternedTexts::Id>;

  HistoryTextStore() = default;
  HistoryTextStore(const HistoryTextStore&) = delete;
  HistoryTextStore& operator=(const HistoryTextStore&) = delete;

  // Keeps the text; each kept text is released once.
  Kept keep(TextView text);
  // The text as kept.
  Text text(const Kept& kept) const;
  void release(const Kept& kept);
  void clear();

  // What the distinct lines and runs take.
  std::size_t bytes() const { return lines_.bytes() + runs_.bytes(); }
  // What a kept text takes beside the store.
  static std::size_t bytesOf(const Kept& kept) { return kept.size() * sizeof(InternedTexts::Id); }

 private:
  // A run is held as the text of its line ids, two units an id.
  void keepRun(const std::vector<InternedTexts::Id>& lines, Kept& kept);
  static std::vector<InternedTexts::Id> linesOf(TextView run);

  InternedTexts lines_;
  InternedTexts runs_;
};

}  // namespace vexnor
