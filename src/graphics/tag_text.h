// Reading tag texts: a tag is a less-than sign, its content and a greater-than sign; its
// content is a key, an equals sign and a value (further equals signs belong to the value).
// The font key's value is a font spec; a slash separates runs where a caller spreads or
// measures them. The drawing context walks the text and applies what is read here.
#pragma once

#include <cstddef>
#include <optional>

#include "foundation/text.h"

namespace vexnor {

class TagText {
 public:
  TagText() = delete;

  static constexpr char16_t kTagOpen = u'<';
  static constexpr char16_t kTagClose = u'>';
  static constexpr char16_t kRunSeparator = u'/';
  static constexpr char16_t kKeyValueSeparator = u'=';

  struct Tag {
    Text content;
    // Where the walk goes on: after the greater-than sign; when none follows, right after the
    // less-than sign (so the rest is read as ordinary text as well).
    std::size_t resume = 0;
  };

  // The tag opened by the less-than sign at `open`; without a closing sign its content runs
  // to the end of the text.
  static Tag read(TextView text, std::size_t open);

  // The font spec a tag's content selects: none when the content is empty or its key is not the
  // font key; an empty text for a font tag with an empty or missing value (back to the base).
  static std::optional<Text> fontSpec(TextView content);

  // The gaps a spread text has: its slashes outside tags, one fewer when the text ends inside
  // an open tag or with a slash or a space (no gap after the last run).
  static int spreadGapCount(TextView text);
};

}  // namespace vexnor
