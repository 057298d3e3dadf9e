// Fixed texts of the panel, layout and settings commands, each spelled once.
#pragma once

#include "control/command_words.h"
#include "control/commands/selection_command_texts.h"
#include "control/control_texts.h"
#include "foundation/foundation_texts.h"

namespace vexnor::panel_command_texts {

// ---- Layouts -----------------------------------------------------------------------------
// Items of a layout argument: the layout's name, then "item:state" pairs.
inline constexpr char16_t kLayoutItemSeparator = selection_texts::kLayoutItemSeparator;
inline constexpr char16_t kPairSeparator = u':';
inline constexpr char16_t kLayoutPrefix[] = u"box~";
// Showing it lists the account's online documents, after a sign-in when there is none.
inline constexpr const char16_t* kOnlineListLayout = texts::kOnlineListLayoutName;
inline constexpr char16_t kListFetchStatus[] = u"Fetching your documents\u2026";
inline constexpr char16_t kSignInStatus[] = u"Signing in\u2026";
// The page-setup layout's key: page sizes fill its form instead of changing the paper.
inline constexpr char16_t kPageSetupLayoutKey[] = u"pagesetup";
// Shown again after the resolution changed.
inline constexpr char16_t kSettingsLayout[] = u"settings";

// ---- Settings boxes ------------------------------------------------------------------------
// Added to the name of a box that already exists.
inline constexpr char16_t kCopySuffix[] = u" copy";

// ---- The cursor side and the key bindings --------------------------------------------------
// "cursorSideSet" followed by this and the side.
inline constexpr char16_t kSideSeparator[] = u"-";
// A binding set's file name never holds these: the set is written to that file.
inline constexpr char16_t kPathSeparators[] = u"/\\";
inline constexpr char16_t kParentFolder[] = u"..";

// ---- Chord options --------------------------------------------------------------------------
// Flag words framed by this in the application state's flag text; the accidentals exclude
// each other.
inline constexpr char16_t kFlagFrame[] = u";";
inline constexpr char16_t kAccidentalWords[] = u";sharp;flat;";

// ---- Page areas -------------------------------------------------------------------------------
// In a sub-area's name: stands for the number of the selection's page.
inline constexpr char16_t kPagePlaceholder[] = u"#";
// As the name: removes the sub-area selected in the entry list.
inline constexpr char16_t kRemovalWord[] = u"remove";

// ---- Switches ----------------------------------------------------------------------------------
// The panel items the switches are kept in, read by the commands that follow them.
inline constexpr const char16_t* kSwitchByWordItem = words::kAppSwitchByWord;
inline constexpr char16_t kSwitchWord[] = u"toggle";

// ---- Start-up settings --------------------------------------------------------------------
inline constexpr const char16_t* kDpiSetting = texts::kSettingsKeyUserDpi;
inline constexpr const char16_t* kTransparencySetting = texts::kSettingsKeyAlpha;
inline constexpr const char16_t* kThirdSetting = texts::kSettingsKeyInt1;
inline constexpr const char16_t* kFourthSetting = texts::kSettingsKeyInt2;
inline constexpr char16_t kSettingAssign[] = u"=";

}  // namespace vexnor::panel_command_texts
