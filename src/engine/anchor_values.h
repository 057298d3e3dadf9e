// Copies of what the settings boxes show of the objects at the selection's anchor. Each is
// taken in one hold of the model lock, so a box is lit from values no edit changed halfway.
#pragma once

#include "foundation/text.h"

namespace vexnor {

// The event at the anchor.
struct AnchorEventValues {
  int valueCode = 0;
  int groupEndMark = 0;
  int switchFlag = 0;
  int zeroDuration = 0;
};

// The drawable part at the anchor.
struct AnchorPartValues {
  int kind = 0;
  // The part's hidden flag, its style number, whether its text is drawn whole, its accidental
  // code and its level.
  int drawFlag = 0;
  int style = 0;
  int wholeText = 0;
  int accidental = 0;
  int level = 0;
  Text glyphText;
};

// The bar at the anchor's bar level.
struct AnchorBarValues {
  // The break code of the current layout key.
  int keyedNumber = 0;
  int showNumber = 0;
  int hideHeader = 0;
  int markIncomplete = 0;
  int countSecond = 0;
  int restCount = 0;
};

// The cell at the anchor's bar and row.
struct AnchorCellValues {
  int flag = 0;
  int number = 0;
  // The cell's key: position, comma, key name.
  Text keyText;
};

// The row at the anchor's row level.
struct AnchorRowValues {
  int type = 0;
  int syncName = 0;
  // Font name, then style words.
  Text fontSpec;
  // Device units.
  float fontSize = 0.0f;
};

}  // namespace vexnor
