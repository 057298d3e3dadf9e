// The web-service account of the running program: the token of the last sign-in, the user
// name and password, and a command kept while a sign-in runs. The request thread, the
// handling of its results and the dispatcher share it, so each text is read and written
// whole under its own lock.
#pragma once

#include <atomic>

#include "foundation/guarded.h"
#include "foundation/text.h"

namespace vexnor {

struct WebAccount {
  // Empty while signed out.
  Guarded<Text> token;
  Guarded<Text> userName;
  Guarded<Text> password;
  // The command a successful sign-in runs once.
  Guarded<Text> pendingCommand;
  // 1 while a sign-in tries the primary query address; only the request thread uses it.
  std::atomic<int> addressMode{0};
};

}  // namespace vexnor
