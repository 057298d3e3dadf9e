// Names the program's font folder: the base folder followed by the font sub-folder.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class FontFolder {
 public:
  // `directory` is the base folder, ending with '/'.
  explicit FontFolder(TextView directory);

  const Text& path() const { return path_; }

 private:
  Text path_;
};

}  // namespace vexnor
