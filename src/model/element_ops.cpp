#include "model/element_ops.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "model/bar_change_range.h"
#include "model/model_texts.h"

namespace vexnor {

namespace {

constexpr float kNewCellWidth = 200.0f;
constexpr float kNewCellHeight = 40.0f;

// One entry of a break list: the key before the first key separator.
struct BreakEntry {
  Text key;
  Text value;
};

std::optional<BreakEntry> splitEntry(TextView entry) {
  const std::size_t at = entry.find(texts::kListKeySeparator);
  if (at == TextView::npos) return std::nullopt;
  return BreakEntry{Text(entry.substr(0, at)), Text(entry.substr(at + 1))};
}

bool hasKey(TextView entry, TextView key) {
  const std::optional<BreakEntry> parsed = splitEntry(entry);
  return parsed && parsed->key == key;
}

// Keys are matched whole: a layout key that is part of a longer one must not
// read or overwrite that layout's break.
std::optional<Text> keyedValue(TextView list, TextView key) {
  std::optional<Text> found;
  for (const Text& entry : TextHelpers::split(list, texts::kListEntrySeparator)) {
    if (std::optional<BreakEntry> parsed = splitEntry(entry); parsed && parsed->key == key) {
      found = std::move(parsed->value);
    }
  }
  return found;
}

Text keyedEntry(TextView key, TextView value) {
  return Text(key) + texts::kListKeySeparator + Text(value) + texts::kListEntrySeparator;
}

}  // namespace

ElementOps::ElementOps(CommonUtil& state, GraphicsHub& hub, TextView timeSignatureText)
    : serial(state.barSerial.fetch_add(1) + 1),
      openingGroup(&state, &hub),
      closingGroup(&state, &hub),
      appState(state),
      graphics(hub) {
  timeSignature.parse(timeSignatureText);
  setTimeSignatureText(timeSignatureText);
}

// ---- Time signature and cells ----------------------------------------------------

void ElementOps::setTimeSignatureText(TextView text) {
  // Most texts hold no line break: they are read as they are, without a copy.
  if (text.find(TextView(texts::kBarLineBreakText)) == TextView::npos) {
    timeSignature.parseFraction(text);
  } else {
    timeSignature.parseFraction(TextHelpers::replaceAll(text, texts::kBarLineBreakText, Text()));
  }
  measureLength = timeSignature.measureLength;
}

void ElementOps::prependRecords(int count) {
  for (int i = 0; i < count; ++i) insertRecord(0);
}

int ElementOps::insertRecord(int row) {
  auto cell = std::make_unique<ElementRecord>();
  cell->width = kNewCellWidth;
  cell->height = kNewCellHeight;
  cell->lowerHeight = 0.0f;
  cell->init(&appState, &graphics);
  const int at = std::clamp(row, 0, cellCount());
  cells.insert(cells.begin() + at, std::move(cell));
  return at;
}

ElementRecord* ElementOps::getRecord(int row) const {
  if (row < 0 || row >= cellCount()) return nullptr;
  return cells[static_cast<std::size_t>(row)].get();
}

// ---- Break codes -------------------------------------------------------------------

Text ElementOps::layoutKey() const {
  Text key = appState.currentLayoutKey.get();
  return key.empty() ? Text(texts::kUnnamedLayoutKey) : key;
}

int ElementOps::getKeyedNumber() {
  // Most bars hold no code: answered without the list's pieces or the layout key's text.
  if (breakList.empty()) return 0;
  if (TextHelpers::isInteger(breakList)) breakList = keyedEntry(texts::kDefaultLayoutKey, breakList);
  const std::optional<Text> value = keyedValue(breakList, layoutKey());
  if (!value) return 0;
  return TextHelpers::integerValue(*value).value_or(0);
}

void ElementOps::markChanged() {
  relaidOut = true;
  if (changes_ != nullptr) changes_->note(index_);
}

void ElementOps::setKeyedNumber(int number) {
  // The page layout reads a bar's break code again only when the bar is marked changed.
  markChanged();
  const Text key = layoutKey();
  const Text value = numbers::formatInt(number);
  const std::vector<Text> entries = TextHelpers::split(breakList, texts::kListEntrySeparator);
  if (std::none_of(entries.begin(), entries.end(),
                   [&key](const Text& entry) { return hasKey(entry, key); })) {
    // A typed list may lack its last separator; the new entry must not run
    // into the last value.
    if (!breakList.empty() && !breakList.ends_with(texts::kListEntrySeparator)) {
      breakList += texts::kListEntrySeparator;
    }
    breakList += keyedEntry(key, value);
    return;
  }
  Text rebuilt;
  for (const Text& entry : entries) {
    rebuilt += hasKey(entry, key) ? keyedEntry(key, value) : entry + texts::kListEntrySeparator;
  }
  breakList = std::move(rebuilt);
}

// ---- Widths ------------------------------------------------------------------------

void ElementOps::updateWidth() {
  openingGroup.selectSymbol(unit, 0);
  closingGroup.selectSymbol(unit, 0);
  // Summed in this order, each step in single precision, as the page layout
  // adds the same columns.
  float sum = leadGap;
  sum += contentWidth;
  sum += timeSignatureColumn;
  sum += openingGroup.width;
  sum += closingGroup.width;
  sum += tailGap;
  sum += labelWidth;
  width = sum;
}

}  // namespace vexnor
