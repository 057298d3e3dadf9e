// Where the engine keeps copies of a document: the backup copy taken before
// each save and the rotating autosave files, all in the backup folder of the
// user data folder.
#pragma once

#include <cstdint>

#include "foundation/text.h"

namespace vexnor {

class DocumentFileNames {
 public:
  DocumentFileNames() = delete;

  // The path as one file name: the escape character and '/' are escaped, so
  // two paths never share a name. A name longer than a file name may be
  // becomes the path's hash, a separator and the end of the name.
  static Text flattenPath(TextView path);
  static Text backupPath(TextView userDataDir, TextView documentPath);

  static Text autosavePath(TextView userDataDir, std::int64_t documentId, int slot);

  // Fixed files of the user data folder, each rewritten by its step.
  static Text playbackPath(TextView userDataDir);
  static Text viewAreaEmfPath(TextView userDataDir);
  static Text importStagingPath(TextView userDataDir);
};

}  // namespace vexnor
