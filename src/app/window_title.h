// The window's title: which document is open, whether it has unsaved changes, the program and
// the web-service account signed in. Never a secret of the account: only its user name.
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct WindowTitle {
  static Text compose(TextView documentPath, bool modified, TextView userName);
};

}  // namespace vexnor
