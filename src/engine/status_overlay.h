// Where the engine shows a status text to the user (opening a document, a
// long whole-score operation): the render overlay. Tests fake it.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class StatusOverlay {
 public:
  virtual ~StatusOverlay() = default;

  // The item text keeps the same notice from being shown twice in a row.
  virtual void postText(TextView text, TextView itemText) = 0;
  // The same without the overlay's pause after a post: the caller holds the
  // model lock, under which nothing may sleep.
  virtual void postBusyText(TextView text) = 0;
};

}  // namespace vexnor
