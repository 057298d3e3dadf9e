/*
 * Splits tag texts by plain searches and keeps no state: the content that read returns can go
 * straight to fontSpec, and its resume index continues the caller's walk.
 */
#include "graphics/tag_text.h"

#include "graphics/graphics_texts.h"

namespace vexnor {

TagText::Tag TagText::read(TextView text, std::size_t open) {
  const std::size_t close = text.find(kTagClose, open + 1);
  if (close == TextView::npos) return {Text(text.substr(open + 1)), open + 1};
  return {Text(text.substr(open + 1, close - open - 1)), close + 1};
}

std::optional<Text> TagText::fontSpec(TextView content) {
  if (content.empty()) return std::nullopt;
  const std::size_t equals = content.find(kKeyValueSeparator);
  const TextView key = content.substr(0, equals);
  if (key != texts::kFontTagKey) return std::nullopt;
  if (equals == TextView::npos) return Text();
  return Text(content.substr(equals + 1));
}

int TagText::spreadGapCount(TextView text) {
  int count = 0;
  bool inTag = false;
  for (const char16_t c : text) {
    if (c == kTagOpen) {
      inTag = true;
    } else if (c == kTagClose) {
      inTag = false;
    } else if (c == kRunSeparator && !inTag) {
      ++count;
    }
  }
  // At most one gap is taken off, even when both conditions hold: "a/b/" counts two slashes and
  // gives 1, the same as "a/b".
  if (inTag || (!text.empty() && (text.back() == kRunSeparator || text.back() == u' '))) --count;
  return count;
}

}  // namespace vexnor
