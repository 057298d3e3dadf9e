/*
 * Splits property text into key, value and mode items, and writes single items in the form that
 * splitting undoes.
 */
#include "model/property_item.h"

#include <array>

#include "foundation/common_util.h"
#include "layout/layout_texts.h"

namespace vexnor {

std::vector<PropertyItem> PropertyItem::parse(TextView text) {
  std::vector<PropertyItem> items;
  for (const Text& piece : CommonUtil::split(text, texts::kPropertyItemSeparator)) {
    if (piece.size() <= kShortestItem) continue;
    std::array<Text, 2> keyValue;
    if (CommonUtil::splitOnChar(piece, u'=', keyValue, true) < 2 || keyValue[1].empty()) continue;
    PropertyItem item;
    item.key = std::move(keyValue[0]);
    item.value = std::move(keyValue[1]);
    // The emptiness check above is what makes front() valid here.
    const char16_t first = item.value.front();
    if (first == texts::kRelativeValueMark) {
      item.mode = Mode::kRelative;
    } else if (first == texts::kRawValueMark) {
      item.mode = Mode::kRaw;
    }
    // A value that is nothing but a mark gets this far, so stripped can be empty while value is
    // not.
    item.stripped = item.mode == Mode::kPlain ? item.value : item.value.substr(1);
    items.push_back(std::move(item));
  }
  return items;
}

// Nothing is escaped, so a separator inside the key or value would split the item when it is
// parsed.
void PropertyItem::append(Text& out, TextView key, TextView value) {
  out.append(key).append(texts::kListKeySeparator).append(value).append(texts::kPropertyItemSeparator);
}

}  // namespace vexnor
