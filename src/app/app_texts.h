// Fixed texts of the program's entry and its window, each spelled once.
#pragma once

#include "control/control_texts.h"
#include "control/panel/panel_texts.h"

namespace vexnor::texts {

// ---- The command-line argument ----------------------------------------------
// A link naming a stored document of the web service ("vexnor:name"); compared without
// regard to case.
inline constexpr char16_t kLinkPrefix[] = u"vexnor:";
// A file named as a URI, as desktop launchers pass it for %u.
inline constexpr char16_t kFilePrefix[] = u"file:";

// Names the file the overlay's shown texts are appended to (tests of the real program).
inline constexpr char kShownTextLogVariable[] = "VEXNOR_SHOWN_TEXT_LOG";

// ---- The window ---------------------------------------------------------------
inline constexpr char16_t kInitialWindowTitle[] = u"Vexnor";
// The window's icon below the base folder.
inline constexpr char16_t kWindowIconFile[] = u"data/vexnor.png";

// ---- The pointer ---------------------------------------------------------------
// The modifier text's marks, joined in this order: the panel's drag reads them.
inline constexpr char16_t kShiftMark[] = u"1";
inline constexpr char16_t kCtrlMark[] = u"2";
inline constexpr char16_t kAltMark[] = u"8";
// How long a press is held before it counts as a long press, milliseconds.
inline constexpr char16_t kLongPressDelayMillis[] = u"600";
inline constexpr const char16_t* kMenuPressLayoutName = kMenuLayoutName;

// ---- Closing the window and dropped files --------------------------------------
// The close asks whether to quit; while that question shows, closing again quits.
inline constexpr char16_t kCloseCommand[] = u"cmd=askToQuit";
inline constexpr char16_t kCloseNumber[] = u"0";
// A dropped file opens by its path, marked when it holds a separator of the command texts.
inline constexpr char16_t kDropCommandPrefix[] = u"cmd=pathOpen-";
inline constexpr char16_t kDropNumber[] = u"0";
// The one kind of drop taken: a list of URIs.
inline constexpr char kDropTarget[] = "text/uri-list";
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
