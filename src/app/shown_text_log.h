// The texts the overlay puts on screen, one a line (UTF-8), appended to the file that the
// environment variable VEXNOR_SHOWN_TEXT_LOG names: what the user was told, for a test that
// drives the real program from outside. Nothing is written when the variable is unset.
#pragma once

#include <functional>

#include "foundation/text.h"

namespace vexnor {

class ShownTextLog {
 public:
  // The watcher that appends each text; none when the variable is unset or empty.
  static std::function<void(TextView)> fromEnvironment();
};

}  // namespace vexnor
