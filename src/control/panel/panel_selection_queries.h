// The selection values the panel's context view is chosen by. The engine answers them on the
// caller's thread; each call must be safe from the window's paint.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class PanelSelectionQueries {
 public:
  virtual ~PanelSelectionQueries() = default;

  // The selection anchor's kind words, each followed by the item separator (as the selection
  // list describes its anchor).
  virtual Text describeAnchor() const = 0;
  // The selection list's mode number.
  virtual int selectionMode() const = 0;
  // How many entries the selection holds.
  virtual int selectionCount() const = 0;
  // Runs the named element operation on the selection and gives the selected element's value
  // for the key; the empty text when nothing is selected.
  virtual Text visitSelection(TextView operation, TextView key) = 0;
};

}  // namespace vexnor
