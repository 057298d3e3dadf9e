// One posted overlay request: a line of text, when it was posted, its buttons and the content
// of its QR code. Requests are immutable once posted; the worker shares them between the
// posting threads and its own.
#pragma once

#include <cstdint>
#include <vector>

#include "control/panel/panel_item.h"
#include "foundation/text.h"

namespace vexnor {

struct RenderRequest {
  // The line shown in large letters; holds the signal marker for a signal request.
  Text text;
  // Milliseconds since the epoch at posting.
  std::int64_t start = 0;
  // The buttons as entries "name|Label;" (render_texts.h); empty for none.
  Text itemText;
  // The QR code's content; empty for none.
  Text codeText;

  // A signal for the controller rather than a text to show.
  bool isSignal() const;
  // One fixed-size button per entry of the item text that has a name and a label. The item
  // text is read only when it holds the entry separator after its first character.
  std::vector<PanelItem> buttons() const;
};

}  // namespace vexnor
