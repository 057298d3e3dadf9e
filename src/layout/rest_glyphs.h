// A rest's main part is named by its note value ("rest" and the value's name, as the event
// writes it); the page draws the music font's rest glyph for that value.
#pragma once

#include <optional>

#include "foundation/text.h"

namespace vexnor {

// The rest glyph (a SMuFL code point) for a part named like a rest, chosen by the event's
// value code so that the rest follows a changed note length; by the name when the value
// code names no rest. None when the name is no rest name.
std::optional<char16_t> restGlyphFor(TextView name, int valueCode);

}  // namespace vexnor
