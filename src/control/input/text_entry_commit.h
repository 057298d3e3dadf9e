// What ending an entry in the text-entry box hands to the engine, decided from the selected
// element's kind words, the selection's scope, the key that ended it and the typed text. Pure:
// the box's key road carries the decision out.
//
//   text block   Enter only; the text without its line ends (its own spaces stay)
//   span shape   Enter only; the text without line ends and trailing spaces
//   event        (or a part of it) in a row or whole-score scope: the text as typed text, for
//                Enter or Space, and the entry stays open; otherwise Enter only, trimmed, applied
//                to the event or its selected part
//   bar          Enter or Space; trimmed
//
// The first kind word found in that order decides (an event's description names its bar too).
#pragma once

#include "foundation/text.h"

namespace vexnor {

struct TextEntryCommit {
  static constexpr int kEnterKey = 10;
  static constexpr int kSpaceKey = 32;

  enum class Action {
    // Nothing is handed over; the text stays in the area.
    kNone,
    // The text goes to the engine as typed text.
    kTypedText,
    // Message 2 with the selector as its value and the input as its text.
    kInput,
  };

  Action action = Action::kNone;
  // The entry closes (entry mode 0).
  bool closes = false;
  Text selector;
  Text input;

  // description: the anchor's kind words; scope: the selection's scope code (1 row, 2 bar,
  // 3 the whole score).
  static TextEntryCommit decide(TextView description, int scope, int keyCode, TextView text);

  // The text without the CR and LF characters at its end, and without spaces there too when
  // alsoSpaces, in any mix; a text of nothing else gives the empty text.
  static Text trimLineEnd(TextView text, bool alsoSpaces);

  bool operator==(const TextEntryCommit&) const = default;
};

}  // namespace vexnor
