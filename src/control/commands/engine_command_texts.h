// Fixed texts of the engine commands (property edits, deletions, engine messages), each spelled
// once. The element records are built field by field as the engine's element insertion reads
// them: class, value code, part value, dots, extra value, text, kind, font name, font size.
#pragma once

#include "control/commands/input_command_texts.h"
#include "engine/engine_texts.h"

namespace vexnor::engine_command_texts {

namespace in = input_texts;

// ---- Selectors and values shared with the input commands -------------------------------
inline constexpr const char16_t* kRow = in::kRow;
inline constexpr const char16_t* kBar = in::kBar;
inline constexpr const char16_t* kTextBlock = in::kTextBlock;
// Where the caret steps apply while no cursor side is chosen: the typed-input selector.
inline constexpr const char16_t* kInsertion = texts::kTypedInputSelector;
// The marker of an input that re-applies every row's settings.
inline constexpr char16_t kRefreshSelector[] = u"refreshall;";
inline constexpr const char16_t* kOffValue = in::kOffValue;
inline constexpr const char16_t* kOnValue = in::kOnValue;
inline constexpr const char16_t* kSecondValue = in::kSecondValue;
inline constexpr const char16_t* kThirdValue = in::kThirdValue;
inline constexpr char16_t kFourthValue[] = u"4";
// What a message carries where it has nothing to say.
inline constexpr char16_t kDefaultText[] = u"";

// ---- Deletions ------------------------------------------------------------------------
// The key of the deletion on the near side of the caret; the forward one is the engine's.
inline constexpr const char16_t* kDeleteBackwardKey = texts::kDeleteBackwardKey;
inline constexpr const char16_t* kDeleteForwardKey = texts::kDeleteForwardKey;
inline constexpr const char16_t* kDeletionModeSeparator = texts::kDeletionModeSeparator;
// The deletion mode of the caret's backward deletion: before the event.
inline constexpr int kBackwardDeletionMode = 2;

// ---- Property edits -------------------------------------------------------------------
inline constexpr const char16_t* kFieldSeparator = texts::kPropertyFieldSeparator;
inline constexpr char16_t kFixedGroupStyle[] = u"after-staff";
// Row insertion: the command word followed by one of these names the mode.
inline constexpr char16_t kRowInsertCopyBefore[] = u"rowInsertCopyBefore";
inline constexpr char16_t kRowInsertCopyAfter[] = u"rowInsertCopyAfter";
inline constexpr char16_t kRowInsertEmptyBefore[] = u"rowInsertEmptyBefore";
inline constexpr char16_t kRowInsertEmptyAfter[] = u"rowInsertEmptyAfter";
// The text-entry box's mode while it takes a typed row name, and while it is closed.
inline constexpr int kEntryBoxOpen = 1;
inline constexpr int kEntryBoxClosed = 0;

// ---- Element records -----------------------------------------------------------------
// Classes of the element insertion.
inline constexpr int kClassTypedText = 0;
inline constexpr int kClassAfterEvent = 2;
inline constexpr int kClassPartFront = 3;
inline constexpr int kClassPartEnd = 4;
inline constexpr int kClassPartFirst = 9;
inline constexpr int kClassPartLast = 10;
// Kinds of the parts the commands add.
inline constexpr int kKindText = 4;
inline constexpr int kKindMarkFirst = 11;
inline constexpr int kKindMarkSecond = 12;
inline constexpr int kKindMarkThird = 19;
inline constexpr int kKindChordDiagram = 10;
inline constexpr int kKindChordName = 4;
inline constexpr int kKindGlyph = 2;
// The kinds a typed key and the typed steps give.
inline constexpr int kKindTypedKey = 2;
inline constexpr int kKindTypedUp = 5;
inline constexpr int kKindTypedDown = -5;
inline constexpr int kKindTypedRight = 6;
inline constexpr int kKindTypedLeft = -6;
// The twelve keys a one-character typeKey takes: the first nine keep the placement's height,
// the last three (the off value among them) sit on the line.
inline constexpr char16_t kTypedKeysRaised[] = u"123456789";
inline constexpr char16_t kTypedKeysOnLine[] = u"0-.";
// Cursor side 4 (below) adds parts at the end of the event, any other side in front.
inline constexpr int kCursorSideBelow = 4;
// The two choice words of elementByChoice.
inline constexpr char16_t kChoiceFirst[] = u"front";
inline constexpr char16_t kChoiceSecond[] = u"end";
// A chord name's options as flag words in the application state's flag text.
inline constexpr char16_t kChordSharp[] = u"sharp";
inline constexpr char16_t kChordFlat[] = u"flat";
inline constexpr char16_t kChordMinor[] = u"minor";
inline constexpr char16_t kChordSeventh[] = u"seventh";
inline constexpr char16_t kChordSharpSign[] = u"#";
inline constexpr char16_t kChordFlatSign[] = u"b";
inline constexpr char16_t kChordMinorSign[] = u"m";
inline constexpr char16_t kChordSeventhSign[] = u"7";
// The label element: items of its argument, and the words that turn into the third above or
// below an event.
inline constexpr char16_t kLabelItemSeparator = texts::kZoomTextSeparator;
inline constexpr char16_t kLabelWordFirst[] = u"above";
inline constexpr char16_t kLabelWordSecond[] = u"below";
inline constexpr char16_t kLabelWordThird[] = u"beside";
// The label key kept in the stored text: pieces around the argument's items.
inline constexpr char16_t kLabelKeyOpen[] = u"[";
inline constexpr char16_t kLabelKeyMiddle[] = u"|";
inline constexpr char16_t kLabelKeyClose[] = u"]";
// The named element: its argument's name and text, split at this.
inline constexpr char16_t kNamedElementSeparator = u'_';
// The texts of the fixed elements: a text part, a glyph and a plain event.
inline constexpr char16_t kFixedElementText[] = u"*";
inline constexpr char16_t kModeElementTexts[6][3] = {u"1", u"2", u"3", u"4", u"5", u"6"};
inline constexpr char16_t kByModeTexts[2][3] = {u">", u"^"};
inline constexpr char16_t kFontElementTexts[2][4] = {u"T", u"t"};
// The file filter of distributeFromFile; shorter chosen paths are no file.
inline constexpr char16_t kLyricFileExtension[] = u"txt";
inline constexpr std::size_t kShortestLyricPath = 3;

// ---- Rows' lyrics ------------------------------------------------------------------------
// What the row's gathered text is spread after, and the mode that spreads it from the anchor's
// bar on.
inline constexpr char16_t kRowTextLead[] = u"";
inline constexpr char16_t kRowTextMode[] = u"1";

// ---- Bar inputs at an offset ----------------------------------------------------------------
// Each applies its prefix, the offset in the anchor's cell, the separator and the argument.
inline constexpr char16_t kBarOffsetPrefixFirst[] = u"offsettext=";
inline constexpr char16_t kBarOffsetPrefixSecond[] = u"offsetmark=";
inline constexpr char16_t kOffsetSeparator[] = u":";

// ---- Text blocks --------------------------------------------------------------------------
// A new block goes right after the selected one; its settings are the font and a size.
inline constexpr char16_t kTextBlockOffset[] = u"1";
inline constexpr char16_t kTextBlockSizeFirst[] = u"size=12;";
inline constexpr char16_t kTextBlockSizeSecond[] = u"size=9;";
inline constexpr char16_t kTextBlockFontPrefix[] = u"font=";
inline constexpr char16_t kTextBlockTemplate[] = u"text=Text;";

// ---- Sizes, fonts and marks --------------------------------------------------------------
// Layout key of the row layout: sizes and fonts there go to the rows.
inline constexpr char16_t kRowLayoutKey[] = u"rowlayout";
inline constexpr char16_t kRowSizePrefix[] = u"fontsize=";
inline constexpr char16_t kSelectionSizePrefix[] = u"size=";
inline constexpr const char16_t* kFontKey = texts::kRowKeyFont;
inline constexpr char16_t kRowFontPrefix[] = u"font=";
inline constexpr char16_t kFontPrefix[] = u"font=";
// Two words of the anchor description that name no kind an input applies to.
inline constexpr char16_t kAnchorWordFirst[] = u"anchor";
inline constexpr char16_t kAnchorWordSecond[] = u"caret";
inline constexpr char16_t kRowLabelPrefix[] = u"name=";
inline constexpr char16_t kRowLabelStatus[] = u"Naming the row\u2026";

// ---- Zoom, scale, caret steps and shifts --------------------------------------------------
inline constexpr char16_t kZoomSeparator = texts::kZoomTextSeparator;
// The zoom command's arguments for one step in and one step out; any other word that is no
// number fits the paper's width into the view.
inline constexpr char16_t kZoomInWord[] = u"in";
inline constexpr char16_t kZoomOutWord[] = u"out";
inline constexpr char16_t kCaretUp[] = u"up";
inline constexpr char16_t kCaretDown[] = u"down";
inline constexpr char16_t kCaretLeft[] = u"left";
inline constexpr char16_t kCaretRight[] = u"right";
// What the four caret steps apply at the insertion selector while no side is chosen.
inline constexpr char16_t kInsertionSteps[4][16] = {u"step=up", u"step=down", u"step=left", u"step=right"};
inline constexpr int kCaretInsertionNumber = 2;
inline constexpr const char16_t* kShiftSeparator = texts::kShiftGroupSeparator;
inline constexpr char16_t kShiftBlockName[] = u"shift";
inline constexpr char16_t kShiftMarker[] = u"~shift";
// The settings the shift groups need: bar insertion shifts cells.
inline constexpr char16_t kShiftSettings[] = u"settings-26=1";

// ---- Operations by name -------------------------------------------------------------------
inline constexpr const char16_t* kAlignOperation = texts::kAlignOperation;

}  // namespace vexnor::engine_command_texts
