#include "model/index_table.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "foundation/attribute_text.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {
namespace {

constexpr char16_t kRelativeMark = u'+';
constexpr char16_t kKeyValueSeparator = u'=';
// Pieces are per line of a page; an index beyond this is not a line and would
// only make a huge piece text.
constexpr int kMaxPieceIndex = 4095;

// The number a text holds, 0 when it is not a number.
float numberOf(TextView text) {
  if (!TextHelpers::isNumber(text)) return 0.0f;
  return numbers::parseFloat(text).value_or(0.0f);
}

// The value, or with a leading '+' the old number plus the rest.
Text applyRelative(TextView old, TextView value) {
  if (value.empty() || value.front() != kRelativeMark) return Text(value);
  const float sum = numberOf(old) + numberOf(value.substr(1));
  return numbers::formatFloat(sum);
}

Text removeAll(Text text, TextView part) {
  for (std::size_t at = text.find(part); at != Text::npos; at = text.find(part, at)) {
    text.erase(at, part.size());
  }
  return text;
}

Text joinPieces(const std::vector<Text>& slots) {
  Text joined;
  for (const Text& slot : slots) joined.append(slot).append(texts::kIndexPieceSeparator);
  return joined;
}

void setPiece(IndexEntry& entry, int index, TextView rawValue) {
  if (index < 0 || index > kMaxPieceIndex) return;
  const auto slot = static_cast<std::size_t>(index);
  std::vector<Text> slots = entry.pieces.value_or(std::vector<Text>());
  if (slots.size() < slot + 1) slots.resize(slot + 1);
  // A separator inside the value would shift every later piece on reading.
  const Text value =
      removeAll(removeAll(Text(rawValue), texts::kIndexPieceFiller), texts::kIndexPieceSeparator);
  slots[slot] = applyRelative(slots[slot], value);
  entry.pieceText = joinPieces(slots);
  entry.pieces = std::move(slots);
}

// The ints of an entry element, read into the field when they parse.
bool readInt(const XmlNode& node, TextView name, TextView version, int& field) {
  const std::optional<int> value =
      numbers::parseInt(node.getAttributeDecodedNoDefault(name, texts::kIndexIntMode, version));
  if (value) field = *value;
  return value.has_value();
}

}  // namespace

void IndexTable::selectGroup(int width, int height) {
  currentGroup_.clear();
  for (const auto& entry : allEntries_) {
    if (entry->pageWidth == width && entry->pageHeight == height) currentGroup_.push_back(entry.get());
  }
}

IndexEntry* IndexTable::firstWithKey(int key) const {
  const auto found = std::ranges::find(currentGroup_, key, &IndexEntry::lineKey);
  return found == currentGroup_.end() ? nullptr : *found;
}

int IndexTable::lookupValue(int n, int key) const {
  std::int64_t wanted = key;
  if (key == texts::kIndexPageKey) wanted = -std::int64_t{n} + texts::kIndexPageKey;
  const auto found =
      std::ranges::find_if(currentGroup_, [wanted](const IndexEntry* e) { return e->lineKey == wanted; });
  if (found == currentGroup_.end()) return -1;
  return (*found)->count - 1;
}

float IndexTable::pieceValue(int key, float base, int index) const {
  const IndexEntry* entry = firstWithKey(key);
  if (entry == nullptr) return 0.0f;
  const std::optional<Text> piece = entry->pieceAt(index);
  if (!piece || !TextHelpers::isNumber(*piece)) return 0.0f;
  const float product = base * numberOf(*piece);
  return product / 100.0f;
}

float IndexTable::numberValue(int key) const {
  const IndexEntry* entry = firstWithKey(key);
  return entry == nullptr ? 0.0f : numberOf(entry->numberText);
}

IndexEntry& IndexTable::appendToBoth(int width, int height, int groupValue, int key) {
  allEntries_.push_back(std::make_unique<IndexEntry>(width, height, groupValue, key));
  currentGroup_.push_back(allEntries_.back().get());
  return *allEntries_.back();
}

IndexEntry& IndexTable::firstOrNew(int width, int height, int groupValue, int key) {
  IndexEntry* entry = firstWithKey(key);
  return entry != nullptr ? *entry : appendToBoth(width, height, groupValue, key);
}

int IndexTable::findOrAdd(int width, int height, int groupValue, int key) {
  for (std::size_t i = currentGroup_.size(); i > 0; --i) {
    if (currentGroup_[i - 1]->lineKey == key) return static_cast<int>(i - 1);
  }
  appendToBoth(width, height, groupValue, key);
  return static_cast<int>(currentGroup_.size() - 1);
}

std::vector<Text> IndexTable::getValues(int width, int height, int groupValue, int key, int index,
                                        TextView names) {
  const IndexEntry& entry = firstOrNew(width, height, groupValue, key);
  std::vector<Text> values;
  for (const Text& name : TextHelpers::split(names, texts::kPropertyItemSeparator)) {
    if (name == texts::kIndexPieceKey) {
      values.push_back(entry.pieceAt(index).value_or(Text()));
    } else if (name == texts::kIndexAttrNumber) {
      values.push_back(entry.numberText);
    } else if (name == texts::kIndexAttrCount) {
      values.push_back(numbers::formatInt(entry.count));
    }
  }
  return values;
}

void IndexTable::setEntryAttributes(int width, int height, int groupValue, int key, int index,
                                    TextView text) {
  IndexEntry& entry = firstOrNew(width, height, groupValue, key);
  for (const Text& item : TextHelpers::split(text, texts::kPropertyItemSeparator)) {
    const std::size_t equals = item.find(kKeyValueSeparator);
    if (equals == Text::npos || equals + 1 == item.size()) continue;
    const TextView name = TextView(item).substr(0, equals);
    const TextView value = TextView(item).substr(equals + 1);
    if (name == texts::kIndexPieceKey) {
      setPiece(entry, index, value);
    } else if (name == texts::kIndexAttrNumber) {
      entry.numberText = applyRelative(entry.numberText, value);
    } else if (name == texts::kIndexAttrCount || name == texts::kIndexLineCountKey) {
      if (TextHelpers::isInteger(value)) entry.count = numbers::parseInt(value).value_or(entry.count);
    }
  }
}

int IndexTable::appendUnreadEntry() {
  allEntries_.push_back(std::make_unique<IndexEntry>(-1, -1, -1, -1));
  return static_cast<int>(allEntries_.size() - 1);
}

bool IndexTable::loadEntryFromText(int index, TextView elementText, TextView version) {
  if (index < 0 || static_cast<std::size_t>(index) >= allEntries_.size() || elementText.size() <= 3)
    return false;
  return readEntryXml(index, XmlNode(elementText, texts::kIndexEntryTag), version);
}

bool IndexTable::readEntryXml(int index, const XmlNode& node, TextView version) {
  if (index < 0 || static_cast<std::size_t>(index) >= allEntries_.size()) return false;
  IndexEntry& entry = *allEntries_[static_cast<std::size_t>(index)];
  bool complete = readInt(node, texts::kIndexAttrWidth, version, entry.pageWidth);
  complete = readInt(node, texts::kIndexAttrHeight, version, entry.pageHeight) && complete;
  complete = readInt(node, texts::kIndexAttrGroup, version, entry.groupValue) && complete;
  complete = readInt(node, texts::kIndexAttrLine, version, entry.lineKey) && complete;
  entry.setPieceText(
      node.getAttributeDecodedNoDefault(texts::kIndexAttrPieces, texts::kAttributeModeEncoded, version));
  complete = readInt(node, texts::kIndexAttrCount, version, entry.count) && complete;
  entry.numberText =
      node.getAttributeDecodedNoDefault(texts::kIndexAttrNumber, texts::kIndexNumberMode, version);
  return complete;
}

void IndexTable::removeEntry(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= allEntries_.size()) return;
  const auto entry = allEntries_.begin() + index;
  std::erase(currentGroup_, entry->get());
  allEntries_.erase(entry);
}

void IndexTable::clear() {
  currentGroup_.clear();
  allEntries_.clear();
}

}  // namespace vexnor
