// Fixed texts of the program's entry and its window, each spelled once.
#pragma once

#include "control/control_texts.h"

namespace vexnor::texts {

// ---- The command-line argument ----------------------------------------------
// A link naming a stored document of the web service ("vexnor:name"); compared without
// regard to case.
inline constexpr char16_t kLinkPrefix[] = u"vexnor:";
// A file named as a URI, as desktop launchers pass it for %u.
inline constexpr char16_t kFilePrefix[] = u"file:";

// ---- The window ---------------------------------------------------------------
inline constexpr char16_t kInitialWindowTitle[] = u"Vexnor";
// The window's icon below the base folder.
inline constexpr char16_t kWindowIconFile[] = u"data/vexnor.png";

}  // namespace vexnor::texts
