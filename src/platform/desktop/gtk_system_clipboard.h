// The system clipboard through GtkClipboard, on the GTK main thread. A file
// is offered as text/uri-list, and as x-special/gnome-copied-files for file
// managers that paste only that.
#pragma once

#include "foundation/clipboard.h"

namespace vexnor {

class GtkSystemClipboard : public Clipboard {
 public:
  bool setText(TextView text) override;
  Text text() override;
  bool setFile(TextView path) override;
};

}  // namespace vexnor
