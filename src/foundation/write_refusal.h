// Why the system refuses to put a file at a path, in its own words ("read-only file system",
// "permission denied"), for a message after a failed write: the folder must take a new file
// (a replacing write makes one beside the target), and the target must not be a folder.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class WriteRefusal {
 public:
  // Empty when nothing at the path refuses a write, so the cause lay elsewhere (a full disk, a
  // failure while writing).
  static Text reason(TextView path);
};

}  // namespace vexnor
