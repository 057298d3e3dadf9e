// Fixed texts of the key bindings and the key hint.
#pragma once

#include "engine/engine_texts.h"
#include "model/model_texts.h"

namespace vexnor::texts {

// ---- Key hint on the render overlay -------------------------------------------
// Shown while a clicked button waits for its new key: the button's label and its current key
// go in place of the two placeholders.
inline constexpr char16_t kKeyHintTemplate[] = u"Press the new key for [label] (now: [key])";
inline constexpr char16_t kKeyHintLabelPlaceholder[] = u"[label]";
inline constexpr char16_t kKeyHintKeyPlaceholder[] = u"[key]";
// The overlay's item text of the hint.
inline constexpr char16_t kKeyHintItemText[] = u"keyhint";

// ---- Key names ------------------------------------------------------------------
inline constexpr char16_t kShiftKeyWord[] = u"Shift";
inline constexpr char16_t kCtrlKeyWord[] = u"Ctrl";
inline constexpr char16_t kAltKeyWord[] = u"Alt";
inline constexpr char16_t kKeyNameJoin[] = u"+";
inline constexpr char16_t kFunctionKeyLetter[] = u"F";
// A key with neither a word nor a character: this and its number.
inline constexpr char16_t kKeyNumberPrefix[] = u"Key ";

// ---- Text-entry box -----------------------------------------------------------------
// The kind words of the anchor description an entry is handed over by, in the order they are
// looked for.
inline constexpr const char16_t* kEntryKindBlock = kSelectedTextBlock;
inline constexpr const char16_t* kEntryKindSpan = kSelectedShape;
inline constexpr const char16_t* kEntryKindEvent = kSelectedEvent;
inline constexpr const char16_t* kEntryKindBar = kSelectedBar;
// An event's text (or its selected part's) is applied through the event selector.
inline constexpr const char16_t* kEntryEventSelector = kEventSelector;
// What the entered text is set as, in front of it: the element's text property.
inline constexpr char16_t kEntryTextPrefix[] = u"text=";

}  // namespace vexnor::texts
