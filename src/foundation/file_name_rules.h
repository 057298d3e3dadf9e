// The name rules of the file dialogs: which names a dialog shows and how a
// chosen name gets its extension. Plain functions, kept apart from the
// dialogs so they can be tested without a desktop.
#pragma once

#include <vector>

#include "foundation/text.h"

namespace vexnor {

class FileNameRules {
 public:
  FileNameRules() = delete;

  // "*." + extension as given, in lower case and in upper case (desktop
  // filter patterns are case-sensitive, files on Linux keep their case).
  // No patterns for an empty extension: every file is shown.
  static std::vector<Text> filterPatterns(TextView extension);

  // The name as chosen, with "." + extension appended when the name does not
  // hold it anywhere (so "a.abc.bak" stays). Letter case is ignored in the
  // test and kept in the result: "Score.ABC" stays "Score.ABC".
  static Text withExtension(TextView name, TextView extension);

  // Whether the name ends with the document suffix.
  static bool isDocumentName(TextView name);
};

}  // namespace vexnor
