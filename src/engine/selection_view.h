// What the window needs of the selection to open an entry over it: where the selected thing
// lies on the window and the font it is written in. Taken under the model lock with each draw
// and published with that draw's frame, so the window reads it without waiting on the score.
#pragma once

#include "foundation/text.h"
#include "model/box_value.h"

namespace vexnor {

struct SelectionView {
  // The selection's frame as the marks put it, window pixels; no width for a caret in a cell.
  BoxValue box;
  // The duration units before the anchor's event in its cell.
  float offset = 0.0f;
  // The selected element's font and size texts as the selection queries give them; empty when
  // it names none.
  Text fontText;
  Text sizeText;
  // The zoom percent the user sees of the draw the box belongs to.
  float zoomPercent = 100.0f;
};

}  // namespace vexnor
