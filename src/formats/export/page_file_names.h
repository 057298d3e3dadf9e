// The files a per-page export writes: one page goes to the path itself; several go into a
// folder named after the path without its extension, numbered from 0 and given the
// extension. Only the last path component is looked at for the extension, and only its
// '.' and ' ' become '_' in the folder's name.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class PageFileNames {
 public:
  // extension: what numbered files end in, separator included (".png").
  PageFileNames(TextView path, TextView extension, int pageCount);

  // False when numbered files are needed but the path has no name to number them under.
  bool valid() const { return valid_; }
  // The folder to make before the pages are written; empty when the path itself is used.
  const Text& folder() const { return folder_; }
  Text fileOf(int pageIndex) const;

 private:
  Text path_;
  Text extension_;
  Text folder_;
  bool valid_ = true;
};

}  // namespace vexnor
