// The input commands as data: for each command word's position, the rule that carries it out,
// the selector it applies at, its fixed input or input prefix, and what a toggle reads and
// compares. InputCommands runs a row; the dispatcher's word table points at it.
#pragma once

#include <cstdint>
#include <span>

namespace vexnor {

enum class InputRule : std::uint8_t {
  // Apply the fixed input.
  kApply,
  // Apply the prefix followed by the argument.
  kPrefixed,
  // As kPrefixed, only for an integer argument.
  kPrefixedInteger,
  // As kPrefixed, only for an integer argument, which is written again as a decimal int.
  kPrefixedIntegerRewritten,
  // As kPrefixed, only for a number argument.
  kPrefixedNumber,
  // As kPrefixed with a percent sign after the argument.
  kPrefixedPercent,
  // Read the key at the selection: equal to the compared value, apply the input, else input B.
  kToggleRead,
  // Read the key: equal to the compared value, write the other of on and off, else the compared
  // value, after the prefix.
  kFlipValue,
  // Read the key as an int n (0 when not one) and write (n + 1) remainder 2 after the prefix.
  kNextOfTwo,
  // Read the key: equal to the argument, apply input B (the clearing input) or, without one,
  // the prefix with the off value; else the prefix with the argument.
  kToggleByArgument,
  // As kToggleByArgument, only for an integer argument.
  kToggleByArgumentInteger,
  // The anchored event's on-off flag: set, apply input B, else the input; nothing without an
  // anchored event.
  kEventFlag,
  // The prefix with the anchor's bar index, -1 without an anchor.
  kBarIndex,
  // The document setting at `setting` flips between 0 and 1.
  kSettingFlip,
  // As kPrefixed, only while the selected row is of type 1 or 3.
  kPrefixedOnTypedRow,
  // The argument as a percent, applied by what the anchor addresses.
  kPercentByAnchor,
  // The event's value code from the argument, 0 when the event already has it.
  kValueCode,
  // The group after the bar line when the command's number is 2, else the one before it.
  kBarLineGroup,
  // The prefix followed by whatever follows the command word in the command.
  kAfterWord,
  // The text bar's text after the prefix.
  kTextBarText,
  // The text bar's text when it is a number, else the off value, after the prefix.
  kTextBarNumber,
  // The argument through the engine's typed-input path.
  kInputWithSuffix,
  // A scale by the panel's two mode items, the argument or the off value, as a percent when
  // the percent item is on.
  kRowScale,
  // The document setting at `setting` takes the fixed input as its value.
  kSettingFixed,
  // The document setting at `setting` takes the argument.
  kSettingArgument,
  // As kSettingArgument, only for an integer argument.
  kSettingInteger,
  // With a caret side and at most one selected object, an element is inserted at the caret
  // with the argument's value code and text; otherwise a toggle by argument of the value code
  // (input B clears it), only while the selection's value code is an integer.
  kPlacedElement,
  // The argument becomes the current style, or none when it already is; with no caret side,
  // the compared word applies input B, any other argument the prefix with the argument.
  kElementStyle,
  // Shows the row status on the overlay, then as kPrefixed.
  kRowLabel,
  // The argument as it is, when it is one move or one convert item of the row list.
  kRowEdit,
};

struct InputCommand {
  int position;
  InputRule rule;
  // Where the input applies; also the kind the toggles read, events through their node.
  const char16_t* selector = nullptr;
  // The fixed input, or the prefix of the rules that append a value.
  const char16_t* input = nullptr;
  // The key the toggles read.
  const char16_t* key = nullptr;
  // The second fixed input of a toggle, or the clearing input.
  const char16_t* inputB = nullptr;
  // The value a toggle compares with.
  const char16_t* compare = nullptr;
  // The position of the document setting in the settings line.
  int setting = -1;
};

class InputCommandTable {
 public:
  InputCommandTable() = delete;

  static std::span<const InputCommand> rows();
  // The row of a word table position; none when the position is not an input command.
  static const InputCommand* find(int position);
};

}  // namespace vexnor
