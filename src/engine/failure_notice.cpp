/*
 * Builds notice strings without keeping state; only failureNoticeItems replaces separator
 * characters, so the result of fileFailureNotice can still hold some.
 */
#include "engine/failure_notice.h"

#include "engine/engine_texts.h"

namespace vexnor {

Text failureNoticeItems(TextView text) {
  Text items(texts::kFailureNoticeButton);
  for (const char16_t ch : text) {
    // A separator inside the message would split it into further entries or fields.
    const bool separator = ch == texts::kNoticeEntrySeparator || ch == texts::kNoticeFieldSeparator;
    items.push_back(separator ? u' ' : ch);
  }
  items.push_back(texts::kNoticeEntrySeparator);
  return items;
}

Text fileFailureNotice(TextView start, TextView path, TextView separator, TextView reason, TextView end) {
  const std::size_t slash = path.rfind(u'/');
  Text notice(start);
  // "a/b.gp" gives "b.gp"; a path ending in a slash gives an empty name.
  notice.append(slash == TextView::npos ? path : path.substr(slash + 1));
  notice.append(separator);
  notice.append(reason);
  notice.append(end);
  return notice;
}

}  // namespace vexnor
