// Checks a document name that came from the text bar or a list entry before it becomes a path
// in one of the user data folder's document folders: the name must stay a plain file name.
#pragma once

#include "foundation/text.h"

namespace vexnor {

class DocumentNameCheck {
 public:
  DocumentNameCheck() = delete;

  // False for an empty name, one holding '/', '\', "..", or a control character.
  static bool acceptable(TextView name);
  // folder + name + extension when the name is acceptable and the path lies directly inside
  // the folder; the empty text otherwise.
  static Text pathInside(TextView folder, TextView name, TextView extension);
};

}  // namespace vexnor
