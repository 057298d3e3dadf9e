#include "engine/failure_notice.h"

#include "engine/engine_texts.h"

namespace vexnor {

Text failureNoticeItems(TextView text) {
  Text items(texts::kFailureNoticeButton);
  for (const char16_t ch : text) {
    const bool separator = ch == texts::kNoticeEntrySeparator || ch == texts::kNoticeFieldSeparator;
    items.push_back(separator ? u' ' : ch);
  }
  items.push_back(texts::kNoticeEntrySeparator);
  return items;
}

}  // namespace vexnor
