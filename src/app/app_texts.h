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

// On the overlay while the program starts; the timer thread takes it away.
inline constexpr char16_t kStartupNotice[] = u"Starting Vexnor...";

// ---- The window's paint ----------------------------------------------------------
// Panel layouts that fill the view with their own work: the settings boxes stay off.
inline constexpr const char16_t* kBoxlessLayoutNames[] = {u"pagesetup", u"files"};
// The title: the document (or this), '*' while it has unsaved changes, the program's name and,
// while signed in to the web service, the account's user name.
inline constexpr char16_t kUntitledDocument[] = u"Untitled";
inline constexpr char16_t kModifiedMark[] = u"*";
inline constexpr char16_t kTitleSeparator[] = u" - ";
inline constexpr char16_t kTitleAccountOpen[] = u" (";
inline constexpr char16_t kTitleAccountClose[] = u")";

}  // namespace vexnor::texts
