// The selection as an edit record keeps it: one piece per position, the
// anchor's first, each a position text (PositionRecord::toText, which leaves
// out the sub-part code), the history's item separator and a marker (anchor
// or entry), followed by the piece separator.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class SelectionList;

class SelectionText {
 public:
  // The empty text for an empty selection without an anchor.
  static Text write(const SelectionList& selection);
  // Empties the entry list, then reads the pieces back: the anchor piece
  // becomes the anchor (which otherwise stays as it was), the others are
  // appended as entries with the sub-part code unset. Pieces without a
  // marker or with a position that does not read are passed over.
  static void restore(TextView text, SelectionList& selection);
};

}  // namespace vexnor
