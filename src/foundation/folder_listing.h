// The listing of one folder's document files, as the entry-list panel reads
// it: per file, the name without the listed extension, the field separator,
// the modification time, the field separator, the full path and the entry
// terminator. The name and the time are form-encoded (UTF-8), as the entry
// list decodes them.
#pragma once

#include <filesystem>

#include "foundation/text.h"

namespace vexnor {

class FolderListing {
 public:
  FolderListing() = delete;

  // Files in the platform's order, unsorted. The empty text for a folder that
  // does not exist or cannot be read; a failure on the way ends the listing
  // with what was built so far.
  static Text list(const std::filesystem::path& folder);

  // A name is listed when it holds the listed extension after its first
  // character and does not hold the excluded text.
  static bool isListedName(TextView name);
};

}  // namespace vexnor
