/*
 * Translates key words into indexes of an entry's fields, for both writing and reading. update and
 * getFields share fieldOf, so the order of kFieldKeys must match the indexes that name(), value()
 * and detail() use.
 */
#include "control/panel/entry_list_item.h"

#include "control/panel/panel_texts.h"
#include "foundation/text_helpers.h"

namespace vexnor {
namespace {

constexpr const char16_t* kFieldKeys[EntryListItem::kFieldCount] = {
    texts::kEntryKeyName, texts::kEntryKeyValue, texts::kEntryKeyDetail, texts::kEntryKeyPath};

int fieldOf(TextView key) {
  for (int i = 0; i < EntryListItem::kFieldCount; ++i) {
    if (key == kFieldKeys[i]) return i;
  }
  return -1;
}

}  // namespace

void EntryListItem::update(TextView text) {
  for (const Text& part : TextHelpers::split(text, texts::kEntryListSeparator)) {
    if (part.empty()) continue;
    // The cut is at the first key separator, so later ones belong to the value.
    const std::size_t equals = part.find(texts::kListKeySeparator);
    if (equals == Text::npos) continue;
    const int field = fieldOf(TextView(part).substr(0, equals));
    const TextView value = TextView(part).substr(equals + 1);
    if (field >= 0 && !value.empty()) fields[field] = Text(value);
  }
}

Text EntryListItem::getFields(TextView keys, std::span<Text> out) const {
  std::size_t slot = 0;
  for (const Text& key : TextHelpers::split(keys, texts::kEntryListSeparator)) {
    if (slot == out.size()) break;
    const int field = fieldOf(key);
    // An unknown key uses up no slot, and slots left over keep what the caller put there.
    if (field >= 0) out[slot++] = fields[field];
  }
  return out.empty() ? Text() : out[0];
}

}  // namespace vexnor
