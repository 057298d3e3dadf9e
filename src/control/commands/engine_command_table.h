// The engine commands as data: for each command word's position, the rule that carries it out
// and its fixed pieces: the property key or selector it posts to, a fixed value, and the class
// and kind of the element it inserts. EngineCommands runs a row; the word table points at it.
#pragma once

#include <cstdint>
#include <span>

namespace vexnor {

enum class EngineRule : std::uint8_t {
  // Message 69 at the selection: `target` names what goes (row, bar or block).
  kDeleteKind,
  // Message 69 deleting the elements at the caret: the key `text` and the window's cursor side
  // as the deletion mode, both in the message.
  kDeleteAtCaret,
  // Message 70 with its deletion mode in the message.
  kDeleteBackward,
  // Property edit (`target`, the argument).
  kPropertyArgument,
  // Property edit (`target`, `text`).
  kPropertyFixed,
  // A typed key: several characters enter the event's characters; one of the twelve key
  // values inserts it as a typed element.
  kTypeKey,
  // Message 20: the command's number and the argument.
  kPairedMarks,
  // Message 20 with the mark-text prefix off a span, else the typed-input path.
  kPairedMarksText,
  // An element of `kind` with `text`, its class by the cursor side (below: at the end).
  kElementBySide,
  // A typed element: class by the cursor side, the placement, `kind` as its kind.
  kTypedStep,
  // An element with the default font name.
  kFontElement,
  // An element of the row's class by the cursor side.
  kModeElement,
  // Closes the text-entry box and types the whole command as a text after the event.
  kTypedWord,
  // The lyric file the open dialog chooses, spread over the sub-row.
  kDistributeFromFile,
  // The argument's text and name items as a label above or below the event.
  kLabelElement,
  // The argument's text item as a part of `kind`.
  kMarkedElement,
  // The chord name of the argument by the chord options, as a part of `kind`.
  kChordSymbol,
  // A part in front of or at the end of the event by the argument's choice word.
  kElementByChoice,
  // The argument's name and text items as an element.
  kNamedElement,
  // The fixed element `text` of `kind`.
  kElementFixed,
  // Message 73 once the document has no unsaved changes.
  kDocumentNew,
  // An input at the bars: `text` as prefix, the offset, the argument.
  kBarOffsetInput,
  // Row insertion by the sub-word the command ends in.
  kRowInsert,
  // Message 101 with the align operation.
  kAlign,
  // Property edit insert-text-block with the font and `text` as settings.
  kTextBlockInsert,
  // A size in points at the rows or the selection.
  kSizeSelection,
  kSizeRows,
  // A font at the rows or the selection.
  kFontSelection,
  kFontRows,
  // The row's name through the row selector.
  kRowLabel,
  // The zoom by a number, else the zoom that fits the paper's width.
  kZoom,
  // The document's text size (the scale of its row fonts) by a number; the rows laid out again.
  kTextScale,
  kShiftGroupToggle,
  kShiftGroupClear,
  // The document's shift amount becomes the integer argument, negated for `kind` -1.
  kShiftAmount,
  kCaretStep,
  // Message 105 with the argument as the operation's name.
  kScoreOperation,
  // The row's lyrics from the anchor on, spread again.
  kRowTextCount,
};

struct EngineCommand {
  int position;
  EngineRule rule;
  // The property key, selector or deletion kind.
  const char16_t* target = nullptr;
  // The fixed value, input prefix or element text.
  const char16_t* text = nullptr;
  // The element's class where the row fixes it, and its part kind.
  int elementClass = 0;
  int kind = 0;
};

class EngineCommandTable {
 public:
  EngineCommandTable() = delete;

  static std::span<const EngineCommand> rows();
  // The row of a word table position; none when the position is not an engine command.
  static const EngineCommand* find(int position);
};

}  // namespace vexnor
