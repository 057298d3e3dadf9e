// One item of a key=value property text, as element parts and connector items
// read them: items split at the property item separator, key and value at the
// first '='. Items of three characters or fewer, without '=' or with an empty
// value carry nothing and are left out.
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/text.h"

namespace vexnor {

struct PropertyItem {
  enum class Mode { kPlain, kRelative, kRaw };

  Text key;
  // The value as written, a leading mark included.
  Text value;
  Mode mode = Mode::kPlain;
  // The value without its relative or raw mark.
  Text stripped;

  // Items this long or shorter carry nothing: an item must be longer than a
  // one-letter key, '=' and one character.
  static constexpr std::size_t kShortestItem = 3;

  static std::vector<PropertyItem> parse(TextView text);
  // Appends one item as parse reads it back: key, '=', value, separator.
  static void append(Text& out, TextView key, TextView value);
};

}  // namespace vexnor
