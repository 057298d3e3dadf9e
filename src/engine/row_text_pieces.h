// The row text the panel's text bar shows, kept between refreshes in pieces: each bar's cell
// text of one row. The bar shows the row's tokens from the selected event to the score's end,
// and an edit changes few bars, so a refresh reads again only the cells of the bars the score
// reports changed (ElementReader::takeRowTextChanges) and the anchor's own cell: once every
// shown bar was read, the walk of the score's events no longer grows with its length. Filled
// by the engine under the score's lock; its owner keeps it and touches it nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/text.h"
#include "model/bar_change_range.h"

namespace vexnor {

class ElementReader;

class RowTextPieces {
 public:
  // What every piece was read for: another row, or the same index holding another row,
  // or another tokenizing reads every cell again.
  struct Source {
    int row = -1;
    std::int64_t rowId = -1;
    bool tokenizerFlag = false;
    bool operator==(const Source&) const = default;
  };

  // Forgets the pieces of the changed bars.
  void forget(const BarChangeRange& changed);
  // The row's tokens from the event of the anchor's bar to the last bar, each bar's followed by
  // the bar separator and the trailing blanks cut: the text the engine's row text of the
  // selection gives.
  Text textFrom(const ElementReader& root, const Source& source, int anchorBar, int event);
  // How many cells the last textFrom read (the anchor's included).
  int cellsRead() const { return cellsRead_; }

 private:
  enum class Piece : std::uint8_t { kUnread, kNoCell, kBlank, kText };

  void readPiece(const ElementReader& root, std::size_t bar);

  Source source_;
  // One each a bar of the score, by index.
  std::vector<Piece> kinds_;
  std::vector<Text> texts_;
  int cellsRead_ = 0;
};

}  // namespace vexnor
