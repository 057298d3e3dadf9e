// The cell's attribute keys in one table, which drives applying a property
// text, writing the cell element, reading it back and answering a value by
// key; and the cell element's events.
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <optional>

#include "foundation/attribute_text.h"
#include "foundation/common_util.h"
#include "foundation/numbers.h"
#include "foundation/text_helpers.h"
#include "layout/element_painter.h"
#include "model/attribute_table.h"
#include "model/element_record.h"
#include "model/item_record.h"
#include "model/model_texts.h"
#include "model/xml_node.h"

namespace vexnor {

namespace {

// How a cell applies and answers a value; most values live in header items.
enum class Apply {
  kSet,           // the field, when the value reads
  kNumberText,    // the field, when the value is a decimal integer
  kTokens,        // spread over the events
  kHeaderNumber,  // header item `item` keeps the number plus 1
  kHeaderText,    // header item `item` takes the text; the clear value empties it
  kFlag,          // toggles or sets the flag, which both header numbers follow
};

struct Rule {
  Apply apply = Apply::kSet;
  int item = 0;
  // False for the keys the element does not hold.
  bool written = true;
};

using Attribute = attributes::Spec<ElementRecord, Rule>;
using attributes::Storage;

// In the order of the cell element.
constexpr Attribute kAttributes[] = {
    {.key = texts::kCellKeyHeaderNumber3,
     .rule = {.apply = Apply::kHeaderNumber, .item = ElementRecord::kFirstNumberItem},
     .missing = texts::kCellHeaderNumberMissing},
    {.key = texts::kCellKeyHeaderNumber4,
     .rule = {.apply = Apply::kHeaderNumber, .item = ElementRecord::kSecondNumberItem},
     .missing = texts::kCellHeaderNumberMissing},
    {.key = texts::kCellKeyNumberText,
     .field = &ElementRecord::numberText,
     .storage = Storage::kEncoded,
     .rule = {.apply = Apply::kNumberText}},
    {.key = texts::kCellKeyHeaderText1,
     .storage = Storage::kEncoded,
     .rule = {.apply = Apply::kHeaderText, .item = ElementRecord::kClefItem}},
    {.key = texts::kCellKeyFlag, .field = &ElementRecord::flagValue, .rule = {.apply = Apply::kFlag}},
    {.key = texts::kCellKeyExtraText, .field = &ElementRecord::extraText, .storage = Storage::kEncoded},
    {.key = texts::kCellKeyNumber, .field = &ElementRecord::number},
    {.key = texts::kCellKeyText, .rule = {.apply = Apply::kTokens, .written = false}},
    {.key = texts::kCellKeyHeaderText2,
     .storage = Storage::kEncoded,
     .rule = {.apply = Apply::kHeaderText, .item = ElementRecord::kNameItem, .written = false}},
};

// What each attribute reads as from a cell start tag without attributes.
const std::array<Text, std::size(kAttributes)>& bareCellValues() {
  static const auto values = [] {
    const XmlNode bare(Text(texts::kXmlTagOpen) + texts::kCellTag + texts::kXmlTagClose, texts::kCellTag);
    std::array<Text, std::size(kAttributes)> out;
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = attributes::storedValue(bare, kAttributes[i], texts::kProgramVersion);
    return out;
  }();
  return values;
}

// The value a key answers with and the element stores; a missing header
// number reads as -1.
Text valueOf(const ElementRecord& cell, const Attribute& attribute, bool tokenizerFlag) {
  switch (attribute.rule.apply) {
    case Apply::kTokens:
      return cell.cellText(tokenizerFlag);
    case Apply::kHeaderNumber: {
      const std::optional<int> shown = cell.findHeaderNumber(attribute.rule.item);
      return numbers::formatInt(shown ? std::int64_t{*shown} - 1 : -1);
    }
    case Apply::kHeaderText:
      return cell.getHeaderText(attribute.rule.item);
    case Apply::kSet:
    case Apply::kNumberText:
    case Apply::kFlag:
      break;
  }
  return attributes::formatValue(cell, attribute.field);
}

}  // namespace

void ElementRecord::applyAttributes(TextView text, const ItemRecord* row, bool tokenizerFlag) {
  for (const Text& item : TextHelpers::split(text, texts::kPropertyItemSeparator)) {
    const std::size_t equals = item.find(u'=');
    if (equals == Text::npos) continue;
    applyAttribute(TextView(item).substr(0, equals), TextView(item).substr(equals + 1), row, tokenizerFlag);
  }
}

void ElementRecord::applyAttribute(TextView key, TextView value, const ItemRecord* row, bool tokenizerFlag) {
  if (value.empty()) return;
  const Attribute* attribute = attributes::find(kAttributes, key);
  if (attribute == nullptr) return;
  applyAttributeAt(static_cast<std::size_t>(attribute - std::begin(kAttributes)), value, row, tokenizerFlag);
}

void ElementRecord::applyAttributeAt(std::size_t index, TextView value, const ItemRecord* row,
                                     bool tokenizerFlag) {
  if (value.empty()) return;
  const Attribute* attribute = &kAttributes[index];
  switch (attribute->rule.apply) {
    case Apply::kSet:
      attributes::parseValue(*this, attribute->field, value);
      break;
    case Apply::kNumberText:
      if (TextHelpers::isInteger(value)) numberText = value;
      break;
    case Apply::kTokens:
      assignTokens(value, 0, tokenizerFlag);
      break;
    case Apply::kHeaderNumber:
      // The item keeps the number plus 1, which must still be an int.
      if (const std::optional<std::int64_t> n = numbers::parseLong(value);
          n && TextHelpers::isInteger(value)) {
        if (*n >= std::numeric_limits<int>::min() - 1LL && *n < std::numeric_limits<int>::max()) {
          headerNumber(attribute->rule.item) = static_cast<int>(*n + 1);
        }
      }
      break;
    case Apply::kHeaderText: {
      if (attribute->rule.item == kNameItem && row != nullptr && row->kind != ItemRecord::kHeadKind) break;
      const bool clear = value == texts::kCellHeaderTextClear;
      // An implied item has no text to clear: the header stays implied.
      if (clear && !headerNode) break;
      getOrCreateHeaderText(attribute->rule.item).nameText = clear ? Text() : Text(value);
      break;
    }
    case Apply::kFlag:
      setFlag(value == texts::kToggleWord ? (flagValue + 1) % 2 : (value == texts::kTruthWord ? 1 : 0));
      break;
  }
}

void ElementRecord::getAttributeValues(TextView names, std::span<Text> out, bool tokenizerFlag) {
  std::size_t next = 0;
  for (const Text& name : TextHelpers::split(names, texts::kPropertyItemSeparator)) {
    if (next >= out.size()) break;
    const Attribute* attribute = attributes::find(kAttributes, name);
    if (attribute == nullptr) continue;
    // Asked for, a missing header number is made.
    if (attribute->rule.apply == Apply::kHeaderNumber) headerNumber(attribute->rule.item);
    out[next++] = valueOf(*this, *attribute, tokenizerFlag);
  }
}

Text ElementRecord::toAttributeText(attributes::WrittenForm form) const {
  Text out;
  appendAttributeText(out, form);
  return out;
}

void ElementRecord::appendAttributeText(Text& out, attributes::WrittenForm form) const {
  out += texts::kCellOpening;
  for (const Attribute& attribute : kAttributes) {
    if (!attribute.rule.written) continue;
    attributes::appendAttribute(out, attribute, valueOf(*this, attribute, false), attributes::Reading::kText,
                                form);
  }
  out += texts::kCellStartTagEnd;
  appendHeaderText(out, form);
  out += texts::kCellEventEnd;
  if (!isEmpty) {
    for (const auto& node : events) {
      node->appendPropertyText(out, form);
      out += texts::kCellEventEnd;
    }
  }
  out += texts::kCellClosing;
}

void ElementRecord::readElement(XmlNode& node, TextView version, bool withEvents) {
  events.clear();
  while (std::optional<XmlNode> eventNode =
             withEvents ? node.nextChildNode(texts::kEventTag) : std::nullopt) {
    if (!readImpliedHeader(*eventNode, version)) readEvent(kAppend, *eventNode, version);
  }
  // The element leaves these texts out when they are empty, and an empty value
  // applies nothing: a cell read back in place (an undo) must lose them.
  numberText.clear();
  extraText.clear();

  // After the header, whose items the header numbers live in. The flag
  // comes first: the header numbers read after it replace what the flag
  // gives header items 3 and 4. Each value applies on its own, as a stored
  // text may hold the item separator.
  // The start tag is walked once for every attribute's raw value; the first of two of one
  // name counts. Most cells' start tags hold no attribute at all: each value then is what a
  // bare tag gives, worked out once.
  std::array<std::optional<TextView>, std::size(kAttributes)> raws;
  bool bare = true;
  node.forEachRawAttribute([&](TextView name, TextView value) {
    bare = false;
    for (std::size_t i = 0; i < raws.size(); ++i) {
      if (kAttributes[i].key != name) continue;
      if (!raws[i]) raws[i] = value;
      return;
    }
  });
  const auto apply = [&](std::size_t index) {
    if (bare) {
      applyAttributeAt(index, bareCellValues()[index], nullptr, false);
    } else {
      applyAttributeAt(index, attributes::storedValueOfRaw(raws[index], kAttributes[index], version), nullptr,
                       false);
    }
  };
  for (std::size_t i = 0; i < std::size(kAttributes); ++i) {
    if (kAttributes[i].rule.apply == Apply::kFlag) apply(i);
  }
  for (std::size_t i = 0; i < std::size(kAttributes); ++i) {
    if (kAttributes[i].rule.written && kAttributes[i].rule.apply != Apply::kFlag) apply(i);
  }
}

LayoutNode& ElementRecord::readEvent(int position, XmlNode& node, TextView version) {
  std::unique_ptr<LayoutNode> event = LayoutNode::fromElement(node, version, model, graphics);
  if (event->eventKind == kHeaderNodeKind) {
    // The header node is no event; the events read so far were written
    // before it only by mistake.
    headerNode = std::move(event);
    headerPresence = HeaderPresence();
    events.clear();
    for (const auto& part : headerNode->parts) {
      if (part->kind == kNewHeaderTextKind) part->kind = kHeaderItemKind;
    }
    return *headerNode;
  }
  const int at = insertIndex(position);
  LayoutNode& inserted = *event;
  events.insert(events.begin() + at, std::move(event));
  return inserted;
}

void ElementRecord::copyEventsOf(const ElementRecord& source) {
  events.clear();
  isEmpty = false;
  for (const auto& event : source.events) {
    const Text element = event->toPropertyText();
    XmlNode node(element, texts::kEventTag);
    readEvent(kAppend, node, texts::kProgramVersion);
  }
}

void ElementRecord::setFlag(int value) {
  flagValue = value;
  headerNumber(kFirstNumberItem) = flagValue + 1;
  headerNumber(kSecondNumberItem) = flagValue + 1;
}

void ElementRecord::joinBarLines() { setFlag(1); }

}  // namespace vexnor
