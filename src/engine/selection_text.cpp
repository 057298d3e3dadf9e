/*
 * Writes a selection as marked position pieces and reads them back. The two directions share just
 * the separators and markers, so a change to one side has to be made to the other.
 */
#include "engine/selection_text.h"

#include <vector>

#include "engine/engine_texts.h"
#include "foundation/text_helpers.h"
#include "model/position_record.h"
#include "model/selection_list.h"

namespace vexnor {
namespace {

void appendPiece(Text& out, const PositionRecord& position, TextView marker) {
  out.append(position.toText())
      .append(texts::kHistoryItemSeparator)
      .append(marker)
      .append(texts::kHistoryPieceSeparator);
}

// Texts this short hold no position.
constexpr std::size_t kShortestSelectionText = 3;

}  // namespace

Text SelectionText::write(const SelectionList& selection) {
  Text out;
  if (const PositionRecord* anchor = selection.getAnchor())
    appendPiece(out, *anchor, texts::kHistoryAnchorMarker);
  for (const PositionRecord& entry : selection.entries) appendPiece(out, entry, texts::kHistoryEntryMarker);
  return out;
}

void SelectionText::restore(TextView text, SelectionList& selection) {
  selection.entries.clear();
  // Tested after the clear, so a text this short still empties the entries.
  if (text.size() <= kShortestSelectionText) return;
  for (const Text& piece : TextHelpers::split(text, texts::kHistoryPieceSeparator)) {
    const std::vector<Text> items = TextHelpers::split(piece, texts::kHistoryItemSeparator);
    // An empty piece, such as one after the closing separator, falls out here.
    if (items.size() < 2) continue;
    PositionRecord position;
    if (!position.parseText(items[0])) continue;
    // A marker other than the anchor's reads as an entry.
    if (items[1] == texts::kHistoryAnchorMarker) {
      selection.setAnchor(position);
    } else {
      selection.entries.push_back(position);
    }
  }
}

}  // namespace vexnor
