// One layout override of the line index: for a page size and a line key, a
// count and numbers that the page layout uses when it breaks and spaces lines.
#pragma once

#include <optional>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

class IndexEntry {
 public:
  IndexEntry() = default;
  IndexEntry(int pageWidth, int pageHeight, int groupValue, int lineKey);

  // Sets the piece text and the pieces split from it (none for the empty
  // text; trailing empty pieces dropped).
  void setPieceText(TextView text);
  // The piece at the index when it exists and is not empty.
  std::optional<Text> pieceAt(int index) const;

  // The entry's element: seven attributes, the ints plain and the piece text
  // in the encoded mode.
  Text toAttributeText() const;

  int pageWidth = 0;
  int pageHeight = 0;
  // Kept and written with the entry; lookups do not compare it.
  int groupValue = 0;
  // -n - 10 for the per-page entry of page value n.
  int lineKey = 0;
  // 1-based; lookups hand out count - 1, so 0 means not set.
  int count = 0;
  // Numbers, each followed by the piece separator.
  Text pieceText;
  std::optional<std::vector<Text>> pieces;
  Text numberText;
};

}  // namespace vexnor
