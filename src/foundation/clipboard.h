// The system clipboard: text in and out, one file offered as a file list. The platform
// layer implements it (see file_dialogs.h).
#pragma once

#include "foundation/text.h"

namespace vexnor {

class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // False when the clipboard could not be reached.
  virtual bool setText(TextView text) = 0;

  // The clipboard's text; the empty text when it offers none or cannot be
  // reached.
  virtual Text text() = 0;

  // Offers one file to programs that paste files. False when the clipboard
  // could not be reached or the path cannot be made a file address.
  virtual bool setFile(TextView path) = 0;
};

}  // namespace vexnor
