/*
 * Maps the position of a command word to the engine rule that carries it out, as one array built
 * at compile time. EngineCommands::run passes a position to find and gets a pointer to a row, or
 * null, and the row's rule then selects the handler that reads its other fields. The lookup is a
 * binary search, so the rows must stand in ascending position, which a static_assert enforces.
 * Gaps between positions are normal and mean that the position is no engine command. Fields that a
 * row leaves out stay null or 0, so a row given another rule also needs the fields that rule
 * reads.
 */
#include "control/commands/engine_command_table.h"

#include <algorithm>
#include <array>

#include "control/command_words.h"
#include "control/commands/engine_command_texts.h"

namespace vexnor {
namespace {

namespace et = engine_command_texts;
using R = EngineRule;

// By position; the word table holds the words and forms.
constexpr std::array kCommands = std::to_array<EngineCommand>({
    {.position = 8, .rule = R::kDeleteKind, .target = et::kRow},
    {.position = 9, .rule = R::kPropertyArgument, .target = texts::kInsertRowGroupKey},
    {.position = 10,
     .rule = R::kPropertyFixed,
     .target = texts::kInsertRowGroupKey,
     .text = et::kFixedGroupStyle},
    {.position = 11, .rule = R::kDeleteAtCaret, .text = et::kDeleteBackwardKey},
    {.position = 12, .rule = R::kDeleteAtCaret, .text = et::kDeleteForwardKey},
    {.position = 13, .rule = R::kDeleteBackward},
    {.position = 26, .rule = R::kRowTextCount},
    {.position = 32, .rule = R::kNamedElement, .elementClass = et::kClassPartEnd, .kind = et::kKindText},
    {.position = 42, .rule = R::kTypeKey},
    {.position = 47, .rule = R::kPairedMarks},
    {.position = 49, .rule = R::kElementBySide, .text = et::kByModeTexts[0], .kind = et::kKindGlyph},
    {.position = 50, .rule = R::kElementBySide, .text = et::kByModeTexts[1], .kind = et::kKindGlyph},
    {.position = 51, .rule = R::kTypedStep, .kind = et::kKindTypedUp},
    {.position = 52, .rule = R::kTypedStep, .kind = et::kKindTypedDown},
    {.position = 53, .rule = R::kTypedStep, .kind = et::kKindTypedRight},
    {.position = 54, .rule = R::kTypedStep, .kind = et::kKindTypedLeft},
    {.position = 55,
     .rule = R::kFontElement,
     .text = et::kFontElementTexts[0],
     .elementClass = et::kClassPartFront,
     .kind = et::kKindText},
    {.position = 56,
     .rule = R::kFontElement,
     .text = et::kFontElementTexts[1],
     .elementClass = et::kClassPartEnd,
     .kind = et::kKindText},
    {.position = 57, .rule = R::kModeElement, .text = et::kModeElementTexts[0], .kind = et::kKindGlyph},
    {.position = 58, .rule = R::kModeElement, .text = et::kModeElementTexts[1], .kind = et::kKindGlyph},
    {.position = 59, .rule = R::kModeElement, .text = et::kModeElementTexts[2], .kind = et::kKindGlyph},
    {.position = 60, .rule = R::kModeElement, .text = et::kModeElementTexts[3], .kind = et::kKindGlyph},
    {.position = 61, .rule = R::kModeElement, .text = et::kModeElementTexts[4], .kind = et::kKindGlyph},
    {.position = 62, .rule = R::kModeElement, .text = et::kModeElementTexts[5], .kind = et::kKindGlyph},
    {.position = 64, .rule = R::kTypedWord, .kind = et::kKindTypedKey},
    {.position = 65, .rule = R::kDistributeFromFile, .target = texts::kDistributeSubRowTextKey},
    {.position = 71, .rule = R::kLabelElement, .kind = et::kKindText},
    {.position = 72, .rule = R::kMarkedElement, .kind = et::kKindMarkFirst},
    {.position = 73, .rule = R::kMarkedElement, .kind = et::kKindMarkSecond},
    {.position = 74, .rule = R::kMarkedElement, .kind = et::kKindMarkThird},
    {.position = 75, .rule = R::kChordSymbol, .kind = et::kKindChordDiagram},
    {.position = 76, .rule = R::kChordSymbol, .kind = et::kKindChordName},
    {.position = 77, .rule = R::kElementByChoice, .text = et::kFixedElementText, .kind = et::kKindGlyph},
    {.position = 80,
     .rule = R::kElementFixed,
     .text = et::kFixedElementText,
     .elementClass = et::kClassAfterEvent,
     .kind = et::kKindGlyph},
    {.position = 96, .rule = R::kDocumentNew},
    {.position = 101, .rule = R::kPropertyArgument, .target = texts::kInsertBarKey},
    {.position = 102, .rule = R::kDeleteKind, .target = et::kBar},
    {.position = 114, .rule = R::kBarOffsetInput, .text = et::kBarOffsetPrefixFirst},
    {.position = 115, .rule = R::kBarOffsetInput, .text = et::kBarOffsetPrefixSecond},
    {.position = 136, .rule = R::kRowInsert, .target = texts::kInsertRowKey},
    {.position = 138, .rule = R::kPropertyFixed, .target = texts::kInsertRowKey, .text = et::kFourthValue},
    {.position = 153, .rule = R::kAlign},
    {.position = 157, .rule = R::kTextBlockInsert, .text = et::kTextBlockSizeFirst},
    {.position = 158, .rule = R::kTextBlockInsert, .text = et::kTextBlockSizeSecond},
    {.position = 159, .rule = R::kDeleteKind, .target = et::kTextBlock},
    {.position = 160, .rule = R::kSizeSelection},
    {.position = 161, .rule = R::kSizeRows},
    {.position = 162, .rule = R::kFontSelection},
    {.position = 163, .rule = R::kFontRows},
    {.position = 170, .rule = R::kPairedMarksText},
    {.position = 172, .rule = R::kRowLabel, .target = et::kRow, .text = et::kRowLabelPrefix},
    {.position = 173, .rule = R::kZoom},
    {.position = 174, .rule = R::kTextScale},
    {.position = 218, .rule = R::kShiftGroupToggle},
    {.position = 219, .rule = R::kShiftGroupClear},
    {.position = 228, .rule = R::kCaretStep},
    {.position = 231, .rule = R::kPropertyArgument, .target = texts::kEnterRhythmKey},
    {.position = 236, .rule = R::kShiftAmount, .kind = 1},
    {.position = 237, .rule = R::kShiftAmount, .kind = -1},
    {.position = 249, .rule = R::kScoreOperation},
});

// Compares by position alone, the same field the search in find projects to. If the two ever used
// different keys, the compile-time check would no longer vouch for the search.
constexpr bool byPosition(const EngineCommand& a, const EngineCommand& b) { return a.position < b.position; }
// A row added out of order stops the build here instead of making find miss rows at run time.
// Equal neighbours still count as sorted, so two rows with one position would pass, and find would
// return the first of them.
static_assert(std::ranges::is_sorted(kCommands, byPosition));

}  // namespace

// The span views the constant array itself, so it stays valid for the whole run of the program and
// lists the rows in ascending position.
std::span<const EngineCommand> EngineCommandTable::rows() { return kCommands; }

// Returns a pointer into the constant array, so the caller neither owns it nor has to copy the
// row. Null is an ordinary answer for a position without a row, and callers have to test for it.
const EngineCommand* EngineCommandTable::find(int position) {
  // Gives the first row whose position is not below the one asked for. The empty braces keep the
  // default less-than, applied to the position field: 26 lands on its own row, while 14 also lands
  // on the row of 26.
  const auto* it = std::ranges::lower_bound(kCommands, position, {}, &EngineCommand::position);
  // The end test has to come first, because a position above the last row, such as 250, leaves
  // nothing to dereference. The equality test then turns a near hit, such as 14 landing on 26,
  // into null.
  return it != kCommands.end() && it->position == position ? &*it : nullptr;
}

}  // namespace vexnor
