// A row's running text (lyrics and other syllables) across its cells: spread
// over the cells' events one token each, cell after cell in bar order, and
// gathered back into one text. The document root hands in the row's cell of
// each bar (none where a bar has no cell for the row) and lays the bars out
// again after spreading.
#pragma once

#include <span>

#include "foundation/text.h"

namespace vexnor {

class ElementRecord;

class RowText {
 public:
  RowText() = delete;

  // Each cell takes the tokens it has events for (at least one); the text
  // left after the last cell is dropped. The flag is whether the row's type
  // is not 0 (numbered rows tokenize their extra characters alone).
  static void distribute(std::span<ElementRecord* const> cells, TextView text, bool tokenizerFlag);
  // The cells' texts, each followed by the blank text, without the blank
  // marks and blanks at the very end.
  static Text collect(std::span<const ElementRecord* const> cells, bool tokenizerFlag);
};

}  // namespace vexnor
